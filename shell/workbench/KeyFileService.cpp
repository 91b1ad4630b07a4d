/*
 * Switches the key reader between the keyboard and a replayed key file, then hooks the reader up
 * to the graphics layer and the function-key line.
 */
#include "shell/workbench/KeyFileService.h"

#include <string>

#include "input/KeyReader.h"
#include "shell/dialogs/DialogServices.h"
#include "ui/raster/Graphics.h"

namespace tavrel {

KeyFileService::KeyFileService(KeyReader& reader, KeySource& installed, Graphics& graphics, DialogServices& dialogs)
    : reader_(reader), installed_(installed), graphics_(graphics), dialogs_(dialogs) {}

bool KeyFileService::openKeyFile(std::string_view name) {
    bool opened = true;
    if (name.empty()) {
        reader_.setKeyFile(KeyMode::Keyboard);
    } else if (!reader_.setKeyFile(KeyMode::KeyFile, name)) {
        dialogs_.postMessage("Error: Can't open key file " + std::string(name) + ".  Use keyboard.");
        if (const std::string reason = reader_.keyFileError(); !reason.empty()) dialogs_.postMessage(reason);
        reader_.setKeyFile(KeyMode::Keyboard);
        opened = false;
    }
    // Runs after success and failure alike. The callback holds this, so the service has to outlive
    // the reader's use of it.
    graphics_.setKeySource(&installed_);
    reader_.setStatusCallback([this](std::string_view status) { dialogs_.showFunctionKeys(status); });
    return opened;
}

}  // namespace tavrel
