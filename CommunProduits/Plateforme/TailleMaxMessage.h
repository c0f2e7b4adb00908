#pragma once

#include <cstdint>

// The one bound on what a single input from outside may hold, in bytes: the default of the option
// Interlocuteur.TailleMaxMessage (the longest message, frame or inflated block a peer may send,
// which the stream cutter, the local-socket attach points and the inflate bound read when they
// open), and the fixed cap of the files read whole (XML documents, JSON texts, key-store hives).
inline constexpr uint32_t kTailleMaxMessageParDefaut = 64 * 1024 * 1024;
