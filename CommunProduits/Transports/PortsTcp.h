#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"

// TCP ports typed by users (a number or a service name) and the messages of the settings screens.

enum TypeCategoriePort {
  cpServiceInconnu,  // not a number, and no TCP service of that name
  cpHorsLimites,     // a number below 0 or above 65535
  cpNul,             // 0, or an empty text
  cpReserve,         // 1 to 1023
  cpEnregistre,      // 1024 to 49151
  cpDynamique,       // 49152 to 65535
};

TypeCategoriePort ClasserPort(uint16_t APort);
// A number is an optional sign and decimal digits, of any length; any other text is the name of
// a service of the services database.
TypeCategoriePort AnalyserTextePort(StringView ATexte, uint16_t& APort);
// Raises "<text> n'est pas un numéro de port valide." unless the text gives a port from 1 to
// 65535.
uint16_t PortDepuisTexte(StringView ATexte);
// Empty for 0.
String PortEnTexte(uint16_t APort);

// False with a message for a null or forbidden port (AInterdits[0..ADernier]); true, with a
// warning for a reserved port unless AAccepterReserves. The message is empty when there is
// nothing to show.
bool VerifierPort(uint16_t APort, bool AAccepterReserves, std::span<const uint16_t> AInterdits,
                  int ADernier, String& AMessage);
bool ValiderPortTexte(StringView ATexte, bool AAccepterReserves,
                      std::span<const uint16_t> AInterdits, int ADernier, uint16_t& APort,
                      String& AMessage);

// The IPv4 addresses of the machine's interfaces that are up, loopback excluded, in the system's
// order, dotted; none when the system cannot list them.
std::vector<String> AdressesIPv4Locales();
String AdressesIPv4LocalesEnTexte();
