#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// The machine's network interfaces as a program describes its end of a connection. Nothing is
// asked of the network.

// The 12 upper-case hexadecimal digits of the hardware address of the first interface, by name,
// of /sys/class/net (under the root override) that has a "device" link and a non-zero address:
// a real adapter, whose address stays the same from one start to the next, where virtual ones
// make theirs up. Empty when there is none.
String PremiereAdresseMac();

// The addresses of the interfaces that are up, loopback excepted, as text, in the system's order,
// joined by ", ". 0, or the Windows code of the failure.
uint32_t LireAdressesIPLocales(String& AAdresses);
