#pragma once

#include "CommunProduits/Base/String.h"

// Code addresses as text, for error reports.

// 16 upper-case hexadecimal digits.
String AdresseEnHexa(const void* AAdresse);

// "<module file name>+<offset from the module's load base in hexadecimal>" ("VevezoQov+1A2B3C");
// for an address in no module, empty, or AdresseEnHexa when AHexaSiInconnue.
String AdresseEnTexte(const void* AAdresse, bool AHexaSiInconnue);

// AdresseEnTexte (with the hexadecimal fall-back) of where the exception being handled was raised;
// the zero address for an exception that records none (not of the program's base class) or
// outside a handler.
String AdresseExceptionEnTexte();
