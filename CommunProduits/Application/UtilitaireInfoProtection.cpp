/*
 * Builds the JSON record in which a program describes itself and its machine, and reads such
 * records back. ConstruireInfoStd passes one object through three writers, which take the
 * machine's facts from the functions of TSourcesInfoPoste. While the machine's keys are written,
 * the same facts also build up the identity text that is hashed at the end, so the order of those
 * steps counts. On the reading side, LireInfoApp falls back to defaults, the TryGet methods report
 * failure by false, and GetAdresseIp and GetId turn that false into an exception.
 */
#include "CommunProduits/Application/UtilitaireInfoProtection.h"

#include <unistd.h>

#include <string>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/InterfacesReseau.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Systeme/InfoOS.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "CommunProduits/Transports/AdresseIp.h"

KZ_CHAINE_RESSOURCE(UtilitaireInfoProtection, InformationsIncompletes,
                    u"Les informations de protection sont incomplètes.");

namespace {

// Assigns by key, so writing a key twice keeps one entry with the last value.
void Ajouter(IRefJsonObject& AObjet, StringView ACle, StringView AValeur) {
  AObjet.GetObjetJson()[EnUtf8(ACle)] = EnUtf8(AValeur);
}

// The digest is taken over the UTF-8 bytes, not the UTF-16 units: another encoding would change
// the identifier of a machine whose name has accents.
String Md5Hexa(StringView ATexte) {
  const std::string octets = EnUtf8(ATexte);
  return OctetsEnHexa(HacherTampon(ALGO_MD5, octets.data(), octets.size()), false);
}

// Runs AQuestion; its Exception becomes the key "Exception_<key>_<class>". False then.
template <class F>
bool Demander(IRefJsonObject& AObjet, StringView ACle, F AQuestion) {
  // Only Exception is caught; another type leaves the writer. Whatever AQuestion stored before
  // raising stays, which is why the callers query first and write afterwards.
  try {
    AQuestion();
    return true;
  } catch (const Exception& e) {
    Ajouter(AObjet, Format(u"Exception_%0:s_%1:s", {ACle, e.NomClasse()}), e.Message());
    return false;
  }
}

// The text of a key when it holds a string.
bool LireTexte(const TJson& AObjet, const char* ACle, String& ATexte) {
  // ATexte is written only on success, so a caller's earlier value survives a missing key. The
  // type test must come before get_ref, which throws on a value that is no string.
  const auto valeur = AObjet.find(ACle);
  if (valeur == AObjet.end() || !valeur->is_string()) return false;
  ATexte = DepuisUtf8(valeur->get_ref<const std::string&>());
  return true;
}

template <class T>
void LireValeur(const TJson& AObjet, const char* ACle, T& AValeur) {
  // A missing or non-string key leaves AValeur as the caller initialised it: this is how the
  // defaults of LireInfoApp survive.
  String identifiant;
  if (LireTexte(AObjet, ACle, identifiant)) TryValeurDepuisIdentifiant(identifiant, AValeur);
}

// Any key's value as text: a string as it is, another value in its JSON form.
bool LireCle(const IPtr<IRefJsonObject>& AInfo, const char* ACle, String& AValeur) {
  // Cleared before any test, so that a failed read never leaves the text of an earlier one.
  AValeur.clear();
  if (!AInfo || !AInfo->GetObjetJson().is_object()) return false;
  const TJson& objet = AInfo->GetObjetJson();
  const auto valeur = objet.find(ACle);
  if (valeur == objet.end()) return false;
  // A key holding null is present all the same: it gives the text "null" and true.
  AValeur =
      DepuisUtf8(valeur->is_string() ? valeur->get_ref<const std::string&>() : valeur->dump());
  return true;
}

// The address of "a.b.c.d", "a.b.c.d:port", "v6", "v6%scope" or "[v6%scope]:port".
bool LireAdresseDistante(StringView ATexte, TBytes& AOctets) {
  StringView adresse = ATexte;
  if (adresse.starts_with(u'[')) {
    const size_t fin = adresse.find(u']');
    if (fin == StringView::npos) return false;
    adresse = adresse.substr(1, fin - 1);
  } else if (adresse.find(u'.') != StringView::npos) {
    // The port is cut at a colon only when there is a dot, because the colons of a bare v6 address
    // belong to it. "a.b.c.d:port" becomes "a.b.c.d"; without a colon, find gives npos and substr
    // keeps everything.
    adresse = adresse.substr(0, adresse.find(u':'));
  }
  // Runs after the brackets are gone: "[v6%scope]:port" was first reduced to "v6%scope" and now
  // becomes "v6".
  adresse = adresse.substr(0, adresse.find(u'%'));
  return !adresse.empty() && EssayerTexteEnAdresseIp(adresse, AOctets) && !AOctets.empty();
}

[[noreturn]] void RaiserInformationsIncompletes() {
  throw Exception(ChargerChaine(UtilitaireInfoProtection_RS_InformationsIncompletes));
}

}  // namespace

String LigneDeCommandeProcessus() {
  String ligne;
  // The bound is inclusive: ParamCount() + 1 entries are joined, numbered from 0.
  for (int32_t i = 0; i <= TLigneDeCommande::ParamCount(); ++i) {
    const String argument = TLigneDeCommande::ParamStr(i);
    if (i > 0) ligne += u' ';
    // The three arguments app, my file and -x give: app "my file" -x.
    ligne += argument.find_first_of(u" \"") == String::npos ? argument : u'"' + argument + u'"';
  }
  return ligne;
}

const TSourcesInfoPoste& SourcesInfoPosteSysteme() {
  // Built once, at the first call, and kept until the program ends, so the reference can serve as
  // a default argument. Only the functions are kept: each record queries the facts anew.
  static const TSourcesInfoPoste sources{
      NomCompletMachine,
      SessionWindowsCourante,
      [] { return NomUtilisateur(0); },
      CheminExecutable,
      LigneDeCommandeProcessus,
      [] { return static_cast<uint32_t>(getpid()); },
      PremiereAdresseMac,
      [] {
        String adresses;
        // Raised rather than returned as an empty text, which EcrireInfoBlacklistage would take
        // for "no address" and leave out without a trace.
        if (const uint32_t erreur = LireAdressesIPLocales(adresses))
          RaiserErreurSysteme(u"getifaddrs", erreur);
        return adresses;
      },
      InfoOSEnTexte,
  };
  return sources;
}

IPtr<IRefJsonObject> TUtilitaireInfoProtection::ConstruireInfoStd(
    IInformationApplication& AInfoApp, const TSourcesInfoPoste& ASources) {
  IPtr<IRefJsonObject> objet = NouveauRefJsonObject();
  // The order of these three calls gives the record its key order.
  EcrireInfoApp(AInfoApp, *objet);
  EcrireInfoBlacklistage(*objet, ASources);
  EcrireInfoOS(*objet, ASources);
  return objet;
}

void TUtilitaireInfoProtection::EcrireInfoApp(IInformationApplication& AInfoApp,
                                              IRefJsonObject& AInfoProtection) {
  Ajouter(AInfoProtection, u"IDProduit", AInfoApp.GetNomApplication());
  // Enumerations travel as identifiers, which LireInfoApp turns back into values: renaming one
  // breaks the exchange with peers that know the old name.
  Ajouter(AInfoProtection, u"Produit", IdentifiantValeur(AInfoApp.GetProduit()));
  Ajouter(AInfoProtection, u"Module", IdentifiantValeur(AInfoApp.GetGenreApplication()));
  Ajouter(AInfoProtection, u"Version", AInfoApp.GetVersionApplication().EnChaine(u"."));
  Ajouter(AInfoProtection, u"Plateforme", IdentifiantValeur(AInfoApp.GetPlateforme()));
  Ajouter(AInfoProtection, u"Pays", IdentifiantValeur(AInfoApp.GetPaysDistribution()));
}

void TUtilitaireInfoProtection::EcrireInfoBlacklistage(IRefJsonObject& AInfoProtection,
                                                       const TSourcesInfoPoste& ASources) {
  String identite;
  Demander(AInfoProtection, u"Poste", [&] {
    const String poste = ASources.NomPoste();
    // Set before the empty test, so an unknown host still holds its place. With user "ana", an
    // empty host name gives "||ana", but a host query that raised gives "|ana".
    identite = u"|" + poste;
    if (!poste.empty()) Ajouter(AInfoProtection, u"Poste", poste);
  });
  Demander(AInfoProtection, u"IdSessionWindows", [&] {
    Ajouter(AInfoProtection, u"IdSessionWindows", DepuisUtf8(std::to_string(ASources.IdSession())));
  });
  // Declared outside the query because the identity needs it: after a failure it stays empty and
  // only its separator is added.
  String utilisateur;
  Demander(AInfoProtection, u"UtilisateurWindows", [&] {
    utilisateur = ASources.Utilisateur();
    if (!utilisateur.empty()) Ajouter(AInfoProtection, u"UtilisateurWindows", utilisateur);
  });
  identite += u"|" + utilisateur;
  // Copied before the adapter's address is appended. For host "PC1" and user "ana" it is
  // "|PC1|ana"; without an adapter both texts are equal, and so are the two digests.
  const String identiteCourte = identite;
  // From here to the adapter's address the sources are called without Demander: an exception from
  // one of them ends the method before the digests are written.
  Ajouter(AInfoProtection, u"Executable", ASources.Executable());
  Ajouter(AInfoProtection, u"LigneDeCommande", ASources.LigneDeCommande());
  // Assigned directly because Ajouter can only write strings.
  AInfoProtection.GetObjetJson()["ProcessID"] = ASources.ProcessId();
  const String adresseMac = ASources.AdresseMac();
  if (!adresseMac.empty()) {
    Ajouter(AInfoProtection, u"PremiereAdresseMac", adresseMac);
    identite += u"|" + adresseMac;
  }
  // The IP addresses are recorded but kept out of the identity, so a new address does not change
  // the digests.
  Demander(AInfoProtection, u"AdressesIPLocales", [&] {
    const String adresses = ASources.AdressesIP();
    if (!adresses.empty()) Ajouter(AInfoProtection, u"AdressesIPLocales", adresses);
  });
  Ajouter(AInfoProtection, u"IDBlacklistage", Md5Hexa(identite));
  Ajouter(AInfoProtection, u"IDAffaibli", Md5Hexa(identiteCourte));
}

void TUtilitaireInfoProtection::EcrireInfoOS(IRefJsonObject& AInfoProtection,
                                             const TSourcesInfoPoste& ASources) {
  // Not wrapped in Demander: an exception here reaches the caller of ConstruireInfoStd.
  Ajouter(AInfoProtection, u"InformationsOS", ASources.InformationsOS());
}

IPtr<IInformationApplication> TUtilitaireInfoProtection::LireInfoApp(
    const IPtr<IRefJsonObject>& AInfoProtection, uint8_t& AOptions) {
  AOptions = 0;
  String nom;
  // These initial values are the defaults; the reads below replace only what the record supplies.
  TypeProduitMorvane produit{};
  TypeGenreApplicationVesk genre = TypeGenreApplicationVesk::GAI_Indefini;
  TypeVersion version;
  TypePlateforme plateforme{};
  TypePaysDistribution pays{};
  if (AInfoProtection && AInfoProtection->GetObjetJson().is_object()) {
    const TJson& objet = AInfoProtection->GetObjetJson();
    LireTexte(objet, "IDProduit", nom);
    LireValeur(objet, "Produit", produit);
    LireValeur(objet, "Module", genre);
    LireValeur(objet, "Plateforme", plateforme);
    LireValeur(objet, "Pays", pays);
    String texte;
    if (LireTexte(objet, "Version", texte)) TypeVersion::TryDepuisChaine(texte, version);
    if (LireTexte(objet, "LigneDeCommande", texte)) {
      // Both marks are searched anywhere in the joined line, in this exact case. A line with both
      // gives 2 | 1 = 3.
      if (texte.find(u"-SAV") != String::npos) AOptions |= kOptionInfoAppSAV;
      if (texte.find(u"/maj") != String::npos) AOptions |= kOptionInfoAppMaj;
    }
  }
  return CreerReference<IInformationApplication, TInformationApplication>(
      nom, produit, genre, version, plateforme, pays, 0);
}

bool TUtilitaireInfoProtection::TryGetInformationsOS(const IPtr<IRefJsonObject>& AInfo,
                                                     String& AValeur) {
  return LireCle(AInfo, "InformationsOS", AValeur);
}

bool TUtilitaireInfoProtection::TryGetNomPoste(const IPtr<IRefJsonObject>& AInfo, String& AValeur) {
  return LireCle(AInfo, "Poste", AValeur);
}

bool TUtilitaireInfoProtection::TryGetNomUtilisateurWindows(const IPtr<IRefJsonObject>& AInfo,
                                                            String& AValeur) {
  return LireCle(AInfo, "UtilisateurWindows", AValeur);
}

bool TUtilitaireInfoProtection::TryGetProcessId(const IPtr<IRefJsonObject>& AInfo,
                                                String& AValeur) {
  return LireCle(AInfo, "ProcessID", AValeur);
}

bool TUtilitaireInfoProtection::TryGetId(const IPtr<IRefJsonObject>& AInfo, String& AValeur) {
  // The writers above never set "id", nor the "type" and "remoteaddress" read further down: such
  // records come from elsewhere.
  return LireCle(AInfo, "id", AValeur);
}

bool TUtilitaireInfoProtection::TryGetIDBlackListage(const IPtr<IRefJsonObject>& AInfo,
                                                     TGUID& AId) {
  String texte;
  if (!LireCle(AInfo, "IDBlacklistage", texte)) return false;
  // The writer gives the digest's 32 hexadecimal digits alone: read as a GUID's digits.
  if (texte.size() == 32)
    texte = u"{" + texte.substr(0, 8) + u"-" + texte.substr(8, 4) + u"-" + texte.substr(12, 4) +
            u"-" + texte.substr(16, 4) + u"-" + texte.substr(20) + u"}";
  // A text of another length arrives here unchanged. On failure AId keeps the caller's value,
  // unlike the text readers, which clear theirs.
  const std::optional<TGUID> id = TGUID::Analyser(texte);
  if (!id) return false;
  AId = *id;
  return true;
}

bool TUtilitaireInfoProtection::TryGetNomPosteEtUtilisateurWindows(
    const IPtr<IRefJsonObject>& AInfo, String& AValeur) {
  String poste, utilisateur;
  AValeur.clear();
  // The writer leaves out an unknown user, so such a record gives false even though its machine is
  // named.
  if (!TryGetNomPoste(AInfo, poste) || !TryGetNomUtilisateurWindows(AInfo, utilisateur))
    return false;
  AValeur = poste + u" / " + utilisateur;
  return true;
}

bool TUtilitaireInfoProtection::TryGetAdresseIp(const IPtr<IRefJsonObject>& AInfo,
                                                TBytes& AOctets) {
  AOctets.clear();
  String type, adresse;
  if (!LireCle(AInfo, "type", type)) return false;
  // True with no bytes means "not an IP endpoint", so callers must test the size as well as the
  // result. The comparison is exact: "TCP" also ends here.
  if (type != u"tcp") return true;
  if (LireCle(AInfo, "remoteaddress", adresse) && LireAdresseDistante(adresse, AOctets))
    return true;
  AOctets.clear();
  return false;
}

TBytes TUtilitaireInfoProtection::GetAdresseIp(const IPtr<IRefJsonObject>& AInfo) {
  TBytes octets;
  // Raises only on false: for a type other than "tcp" the result is an empty array.
  if (!TryGetAdresseIp(AInfo, octets)) RaiserInformationsIncompletes();
  return octets;
}

String TUtilitaireInfoProtection::GetId(const IPtr<IRefJsonObject>& AInfo) {
  String id;
  if (!TryGetId(AInfo, id)) RaiserInformationsIncompletes();
  return id;
}
