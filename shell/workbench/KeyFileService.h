#pragma once

#include <string_view>

namespace tavrel {

class DialogServices;
class Graphics;
class KeyReader;
class KeySource;

// Names the key file the workbench replays: at start-up (/KEY=) and from the
// File menu. The key reader becomes the key source of the graphics layer and
// shows what it replays in the function-key line.
class KeyFileService {
public:
    // installed: what the graphics layer reads keys from; the reader itself
    // or a source that passes the reader's keys on.
    KeyFileService(KeyReader& reader, KeySource& installed, Graphics& graphics, DialogServices& dialogs);

    // An empty name means the keyboard. A file that cannot be opened posts
    // "Error: Can't open key file NAME.  Use keyboard." to the message box
    // and leaves the keyboard; false then.
    bool openKeyFile(std::string_view name);

private:
    KeyReader& reader_;
    KeySource& installed_;
    Graphics& graphics_;
    DialogServices& dialogs_;
};

}  // namespace tavrel
