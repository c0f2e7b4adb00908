#pragma once

// What a load client of the relay sends and reads, byte for byte as a product client's
// interlocutor: its declaration on a new channel, the proxy loading towards the main server, and
// the frames that come back. Every byte comes from the library's encoders (stream header,
// frames, route declarations, request and answer messages); everything travels under the frames'
// built-in key, so no session key is needed. One object per thread: its cipher is not shared.

#include <span>
#include <vector>

#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/InterfaceChiffreur.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

// A remote call as an invoker hands it to its interlocutor.
struct TypeAppelChargeRelais {
  TGUID GuidService;
  int32_t IndiceMethode = 0;
  int32_t Autorisations = 0;
  TBytes Parametres;
  TBytes DonneesAnnexes;
};

// The call through which a proxy list loads a peer's proxies for the client kind
// ATypeDeClient, as the list makes it (flags 0x8100: built-in key, no annex data read).
TypeAppelChargeRelais AppelChargementProxies(uint32_t ATypeDeClient);
// The call services' key installation (under the built-in key: the session key travels in it)
// and echo (under that session key), as their proxy makes them.
TypeAppelChargeRelais AppelInstallerCle(const TBytes& ACle);
// The annex-data manager a peer hands over with its proxies, read from the answer data of its
// proxy loading; its calls other than the proxy loading carry what it writes.
IPtr<IGestionDonneesAnnexes> GestionDonneesAnnexes(const TBytes& AReponseChargement);
TypeAppelChargeRelais AppelEcho(const TBytes& AOctets);

// One received sub-message, deciphered.
struct TypeMessageRecuChargeRelais {
  int32_t Autorisations = 0;
  TGUID IdSource;
  TGUID IdCible;
  int32_t IdEchange = 0;
  TBytes Donnees;
};

class TMessagesChargeRelais {
 public:
  // Under the built-in key currently set (CleInterneTrames.h).
  TMessagesChargeRelais();

  // The stream message that declares the interlocutor AId alone on a new channel whose
  // description is ACanal, as its intermediary sends it first: itself as route, with its roles,
  // the description an interlocutor made with the application's AInfo gives itself, and the
  // itinerary [itself, the channel].
  TBytes Declaration(const TGUID& AId, int32_t ARoles, const IPtr<IRefJsonObject>& AInfo,
                     const IPtr<IRefJsonObject>& ACanal) const;
  // The stream message of the request AAppel from ASource to ACible, exchange AEchange; ASession ciphers it unless its flags ask for the built-in key.
  TBytes Requete(const TGUID& ASource, const TGUID& ACible, int32_t AEchange,
                 const TypeAppelChargeRelais& AAppel, IChiffreur* ASession = nullptr) const;
  // The sub-messages of a version 17 frame, in order, deciphered under the built-in key or
  // ASession as their flags say; those under a session key without ASession are counted in
  // AIgnores. A malformed frame or block raises the library's format or cipher exception.
  std::vector<TypeMessageRecuChargeRelais> LireTrame(std::span<const uint8_t> ATrame,
                                                     size_t& AIgnores,
                                                     IChiffreur* ASession = nullptr) const;

 private:
  TBytes MessageFlux(int32_t AAutorisations, const TGUID& ASource, const TGUID& ACible,
                     int32_t AEchange, std::span<const uint8_t> ADonnees,
                     IChiffreur* ASession = nullptr) const;
  IChiffreur& Chiffreur(int32_t AAutorisations, IChiffreur* ASession) const;

  IPtr<IChiffreur> FChiffreur;
};
