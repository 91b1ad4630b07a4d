#pragma once

#include <cstdio>

namespace tavrel {

class MessageSink;
class ScoringCluster;
class SettingsReader;
class SourceErrorListener;
struct BatchOptions;
struct Settings;

// tvrsim --adapt: loads the files into the adapt driver, runs the asked
// iterations headless with one progress line each on err, ends with the
// scores of the best list, appends the report of every member and the
// statistics report to the files the settings name, with --best-out writes
// the best member as a segment file and with --plot draws the plot data of
// this run. Every output is tried; the exit status of the batch tool is
// failure when one could not be written. With a cluster (may be null) its
// other processes score the batches, in place of threads.
int runAdaptBatch(const BatchOptions& options, Settings& settings, SettingsReader& settingsReader,
                  MessageSink& messages, SourceErrorListener& locations, std::FILE* err,
                  ScoringCluster* cluster = nullptr);

}  // namespace tavrel
