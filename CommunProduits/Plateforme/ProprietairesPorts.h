#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// The module name of the process that holds a local port, for the error texts of a listener that
// cannot bind: the first row of the kernel's socket table (/proc/net/...) on that local port, in
// any state, its inode, the process whose descriptors hold that socket, then the file name of its
// executable (else its command name). Empty when any step fails: inode 0, no such process, or one
// this process may not inspect. Any thread.
String ProprietairePortTcpIPv4(uint16_t APort);
String ProprietairePortTcpIPv6(uint16_t APort);
String ProprietairePortUdpIPv4(uint16_t APort);
String ProprietairePortUdpIPv6(uint16_t APort);
