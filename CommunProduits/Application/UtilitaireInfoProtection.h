#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

// How a program describes its end of a connection: a JSON object with the application's identity
// (by enumeration identifiers), the machine's facts and two MD5 digests that identify the machine
// for the relay's blacklisting: "IDBlacklistage" of "|host|user|adapter address" and
// "IDAffaibli" of "|host|user", which survives a change of adapter. Keys keep this order:
// "IDProduit", "Produit", "Module", "Version", "Plateforme", "Pays", "Poste", "IdSessionWindows",
// "UtilisateurWindows", "Executable", "LigneDeCommande", "ProcessID" (the only number),
// "PremiereAdresseMac", "AdressesIPLocales", "IDBlacklistage", "IDAffaibli", "InformationsOS".
// A fact that is not known is left out; one whose query raised an Exception is replaced by
// "Exception_<key>_<class>" holding the message.

// Where the machine's facts come from: the system by default, tests give their own.
struct TSourcesInfoPoste {
  std::function<String()> NomPoste;  // host name, then "." and the domain when there is one
  std::function<uint32_t()> IdSession;
  std::function<String()> Utilisateur;  // empty when unknown
  std::function<String()> Executable;
  std::function<String()> LigneDeCommande;
  std::function<uint32_t()> ProcessId;
  std::function<String()> AdresseMac;  // empty without a network adapter
  std::function<String()> AdressesIP;  // joined by ", "
  std::function<String()> InformationsOS;
};
const TSourcesInfoPoste& SourcesInfoPosteSysteme();

// The arguments joined by blanks, one holding a blank or a double quote written between double
// quotes.
String LigneDeCommandeProcessus();

// Options that LireInfoApp finds in a peer's command line.
inline constexpr uint8_t kOptionInfoAppMaj = 1;  // "/maj"
inline constexpr uint8_t kOptionInfoAppSAV = 2;  // "-SAV"

class TUtilitaireInfoProtection : public TClasseNonInstanciable {
 public:
  static IPtr<IRefJsonObject> ConstruireInfoStd(
      IInformationApplication& AInfoApp,
      const TSourcesInfoPoste& ASources = SourcesInfoPosteSysteme());
  // Appends the six keys of the application.
  static void EcrireInfoApp(IInformationApplication& AInfoApp, IRefJsonObject& AInfoProtection);
  // Appends the machine's keys, "Poste" to "IDAffaibli".
  static void EcrireInfoBlacklistage(IRefJsonObject& AInfoProtection,
                                     const TSourcesInfoPoste& ASources = SourcesInfoPosteSysteme());
  static void EcrireInfoOS(IRefJsonObject& AInfoProtection,
                           const TSourcesInfoPoste& ASources = SourcesInfoPosteSysteme());
  // The application a peer describes. Missing keys, values of another JSON type and identifiers
  // that name no value give the defaults (no name, product 0, GAI_Indefini, no version, platform
  // 0, country 0); no object gives them all and no option.
  static IPtr<IInformationApplication> LireInfoApp(const IPtr<IRefJsonObject>& AInfoProtection,
                                                   uint8_t& AOptions);

  // The readers of a peer's record (its own declaration, or a channel's description): false for
  // no object or no key, else true with the key's value as text (a number in decimal).
  static bool TryGetInformationsOS(const IPtr<IRefJsonObject>& AInfo, String& AValeur);
  static bool TryGetNomPoste(const IPtr<IRefJsonObject>& AInfo, String& AValeur);
  static bool TryGetNomUtilisateurWindows(const IPtr<IRefJsonObject>& AInfo, String& AValeur);
  static bool TryGetProcessId(const IPtr<IRefJsonObject>& AInfo, String& AValeur);
  static bool TryGetId(const IPtr<IRefJsonObject>& AInfo, String& AValeur);
  // True only for an "IDBlacklistage" that reads as a GUID.
  static bool TryGetIDBlackListage(const IPtr<IRefJsonObject>& AInfo, TGUID& AId);
  // "<machine> / <user>" when both are there.
  static bool TryGetNomPosteEtUtilisateurWindows(const IPtr<IRefJsonObject>& AInfo,
                                                 String& AValeur);
  // A "type" other than "tcp" is no IP endpoint: true with no bytes. For "tcp", the address of
  // "remoteaddress" (4 or 16 bytes): bare, "a.b.c.d:port" or "[v6%scope]:port", the port and the
  // scope dropped. False without "type", or for "tcp" without a readable address.
  static bool TryGetAdresseIp(const IPtr<IRefJsonObject>& AInfo, TBytes& AOctets);
  // Raise "Les informations de protection sont incomplètes." where the reader fails.
  static TBytes GetAdresseIp(const IPtr<IRefJsonObject>& AInfo);
  static String GetId(const IPtr<IRefJsonObject>& AInfo);
};
