#pragma once

// Setup files through the system's standard open and save dialogs, inside the
// host's modal bracket.

namespace velmora {

class DlgVelmora;

// Asks for a setup file and applies it; a cancelled dialog or a foreign file
// changes nothing.
void LoadSetupFile(DlgVelmora& editor);
// Asks for a name (".dat" appended to a bare one) and writes the setting.
void SaveSetupFile(DlgVelmora& editor);

}  // namespace velmora
