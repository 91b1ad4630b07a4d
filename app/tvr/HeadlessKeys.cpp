/*
 * Wraps KeyReader for headless runs: keyPressed ends the program once no key is waiting and none
 * can come, and getKey passes straight through.
 */
#include "app/tvr/HeadlessKeys.h"

#include <string>

#include "core/ProgramEnd.h"
#include "input/KeyReader.h"
#include "ui/backends/Backend.h"

namespace tavrel {

bool HeadlessKeys::keyPressed() {
    if (reader_.keyPressed()) return true;
    // Keyboard mode cannot deliver keys headless, and a finished key file delivers no more.
    if (reader_.mode() == KeyMode::Keyboard || reader_.keyFileEnded())
        throw ProgramEnd(std::string(NO_MORE_KEYS_MESSAGE));
    return false;
}

KeyCode HeadlessKeys::getKey() { return reader_.getKey(); }

}  // namespace tavrel
