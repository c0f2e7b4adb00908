#pragma once

#include <cstdint>

// Handles of files, channels and sockets: numbers issued by the platform layer, never reused in a
// process, which maps them to descriptors. A late close or cancel on an old handle therefore never
// reaches a descriptor that the kernel has reused.
using THandle = uint64_t;
inline constexpr THandle INVALID_HANDLE_VALUE = ~THandle{0};

// CloseHandle: the handle's pending I/O completes with 995 on its completion port. 6 for a handle
// that is not open. Any thread.
uint32_t FermerHandle(THandle AHandle);

// CancelIo: the pending I/O completes with 995 and the descriptor leaves the port's readiness set
// until I/O is started again. Any thread.
uint32_t AnnulerES(THandle AHandle);
