#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Plateforme/Sockets.h"

// Socket addresses, their texts and host names. Stateless but for the start flag: any thread.

// Winsock needs no start on Linux: what is left is the flag, set once and cleared by the early
// finalisation.
class TSingletonInitialisationWinsock : public TClasseNonInstanciable {
 public:
  static void Initialiser();
  static bool Demarre();
  static void Finaliser();
};

inline void InitialiserWinsock() { TSingletonInitialisationWinsock::Initialiser(); }

// The exception of a failed Winsock call: APattern with %0 the code, %1 its system text and %2
// AExtra.
Exception CreerExceptionErreurWinsock(StringView APattern, uint32_t ACode, StringView AExtra);

// Leading zeros of each part of an IPv4 text go, and empty parts become "0": "010.001.000.005"
// gives "10.1.0.5", "1..2" gives "1.0.2".
String NormaliserTexteIPv4(StringView ATexte);

// Family 2 takes four decimal parts (after normalisation) and an optional ":port"; family 23 an
// IPv6 text with an optional "%scope", bare or in "[...]" with an optional ":port". Shorter IPv4
// forms ("127.1") are refused.
bool EssayerTexteEnAdresseSocket(uint16_t AFamille, StringView ATexte, TAdresseSocket& AAdresse);
// Raises "Adresse invalide (WSAStringToAddress, <code>) : <text>".
TAdresseSocket TexteEnAdresseSocket(uint16_t AFamille, StringView ATexte);
// "a.b.c.d:port" or "[v6%scope]:port", without the port when it is 0; another family raises
// "Adresse invalide (WSAAddressToString, <code>) : <text>".
String AdresseSocketEnTexte(const TAdresseSocket& AAdresse);

// GetAddrInfoW with the hints in the Windows numbers; the addresses in the system's order. A
// failure raises "Échec de la résolution DNS du nom ..." with its code (11001 for an unknown
// name).
std::vector<TAdresseSocket> ResoudreNom(StringView ANoeud, StringView AService, int32_t AFlags,
                                        int32_t AFamille, int32_t ATypeSocket, int32_t AProtocole);

// The first IPv4 address, else the first address; an empty array raises ERangeError.
TAdresseSocket PremiereAdresseIPv4(const std::vector<TAdresseSocket>& AAdresses);

// Raise "L'adresse n'est pas une adresse valide pour ce protocole." for another family.
const TAdresseSocket& VerifierAdresseIPv4(const TAdresseSocket& AAdresse);
const TAdresseSocket& VerifierAdresseIPv6(const TAdresseSocket& AAdresse);
uint16_t GetPortIPv4(const TAdresseSocket& AAdresse);
uint16_t GetPortIPv6(const TAdresseSocket& AAdresse);
void SetPortIPv4(TAdresseSocket& AAdresse, uint16_t APort);
void SetPortIPv6(TAdresseSocket& AAdresse, uint16_t APort);
// 4 / 16 bytes, else "Adresse IP invalide."; the family is not checked.
void SetAdresseIPv4(TAdresseSocket& AAdresse, const TBytes& AOctets);
void SetAdresseIPv6(TAdresseSocket& AAdresse, const TBytes& AOctets);
