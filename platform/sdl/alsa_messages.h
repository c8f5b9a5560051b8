// SPDX-License-Identifier: MIT
// ALSA's library writes its errors to standard error (a machine without a sound
// card gives eight lines when SDL probes it); the window program runs silently
// without sound instead.
#pragma once

// Sends the messages of the ALSA library, where one is installed, nowhere. Call
// before SDL opens audio.
void SilenceAlsaMessages();
