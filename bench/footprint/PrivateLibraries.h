// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The measurer on copies of its own shared libraries. Mapping the very files a measured program maps, it would share
// their pages with it and take them out of that program's USS: about 6 MiB of Restova's, measured side by side.
class PrivateLibraries
{
public:
    // First thing in main: copies the libraries loaded and starts the measurer again on them, and there gives the
    // programs it starts the library path it was started with. Returns in the measurer on the copies (true), or
    // where the copies could not be made (false, the reason logged).
    static bool use(char** argv);
};
