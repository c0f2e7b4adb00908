#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// The kinds of network events; where they are shown, each kind has its own queue.
enum class TypeGenreMessageReseau : uint8_t { GM_Deconnexion, GM_Delogin, GM_ReussiteTestConnexion };
KZ_DECRIRE_ENUMERATION(TypeGenreMessageReseau, GM_Deconnexion, GM_Delogin,
                       GM_ReussiteTestConnexion)

enum class TypeOptionMessageReseau : uint8_t { omrAvecBoutonDiagReseau, omrFormatHTML };
KZ_DECRIRE_ENUMERATION(TypeOptionMessageReseau, omrAvecBoutonDiagReseau, omrFormatHTML)
using TypeOptionsMessageReseau = TEnsembleDe<TypeOptionMessageReseau>;

// A network event (a connection to a server lost or back, a session logged out).
struct TypeInfosMessageReseau {
  // The event's kind, a TypeGenreMessageReseau value.
  int32_t Numero = 0;
  String AdresseIpServeur;
  uint16_t PortTCPServeur = 0;
  String StrMessage;
  String StrTitre;
  TypeOptionsMessageReseau Options;
};

// Where the communication code reports its network events, found by its GUID in the extension
// dictionary: the console shows them in its windows, the relay forwards them to its consoles.
// Main thread.
class IGestionMessagesEvenementsReseau : public IInterface {
 public:
  static constexpr TGUID IID{"{910CBCC9-ADA6-425A-A00B-62D1128F87E4}"};
  using Parent = IInterface;

  // Shows the oldest waiting event of that kind; AForcerNotification: as a notification.
  virtual void AfficherMessageSuivant(TypeGenreMessageReseau AGenre, bool AForcerNotification) = 0;
  virtual void SignalerEvenementReseau(const TypeInfosMessageReseau& AInfos) = 0;
  virtual bool MessageEnAttente() = 0;
};
