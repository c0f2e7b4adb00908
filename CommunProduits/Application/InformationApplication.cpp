/*
 * Holds the identity of the running application and builds the texts drawn from it. The
 * constructor works out the labels and the vintage once, then settles the deployment environment;
 * NomProduitEtVersion later combines these stored labels with a version, possibly another
 * product's. TInformationApplicationCommuneVesk adds the distribution country read from a file
 * beside the program. Several conversions use an enumeration value as a table index, so tables and
 * enumerations must keep the same order. The documentation links at the end are built from the
 * same identity.
 */
#include "CommunProduits/Application/InformationApplication.h"

#include <cstdlib>
#include <iterator>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Fichiers/Encodages.h"
#include "CommunProduits/Objets/Fichiers/FluxTexte.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Systeme/Registre.h"

namespace {

// Indexed by the value of TypeGenreApplicationVesk: an entry added in the middle would shift the
// codes of all the kinds after it.
constexpr const char16_t* kCodesGenre[] = {u"MONOPOSTE",
                                           u"CLIENT",
                                           u"SERVEUR",
                                           u"VEVEZO",
                                           u"POINTNET",
                                           u"CONTROLEUR",
                                           u"SERVICEWEB",
                                           u"ADMINSERVEUR",
                                           u"ADMINVEVEZO",
                                           u"ADMINSERVEURHTTP",
                                           u"ADMINCONTROLEUR",
                                           u"ADMINSERVICEWEB",
                                           u"TALVI",
                                           u"INDEFINI",
                                           u"SURVEILLANT",
                                           u"ADMINCLIENTECHANGEDATA",
                                           u"CLIENTECHANGEDATA"};

// This table and kCodesPays run in parallel, both by the value of TypePaysDistribution: rank 4 is
// PAYSBAS here and NL there. A new country goes at the same rank in both.
constexpr const char16_t* kNomsPays[] = {u"FRANCE",  u"ITALIE",    u"BELGIQUE",   u"SUISSE",
                                         u"PAYSBAS", u"ALLEMAGNE", u"ANGLETERRE", u"MAROC",
                                         u"CANADA",  u"USA"};
constexpr const char16_t* kCodesPays[] = {u"FR", u"IT", u"BE", u"CH", u"NL",
                                          u"DE", u"GB", u"MA", u"CA", u"US"};

// Serves both directions, value to name and name to value. The names must stay in lower case,
// because the search lowers its input before comparing.
constexpr const char16_t* kNomsEnvironnement[] = {u"production", u"staging", u"development"};

constexpr char16_t kCleEnvironnement[] = u"\\Software\\Morvane\\EnvironnementDeploiement";

String Nombre(uint64_t AValeur) { return DepuisUtf8(std::to_string(AValeur)); }

bool EstProduitQovOuVornet(TypeProduitMorvane AProduit) {
  return AProduit == TypeProduitMorvane::PKW_QOV || AProduit == TypeProduitMorvane::PKW_VORNET ||
         AProduit == TypeProduitMorvane::PKW_VORNETPRIM;
}

// Blanks and control characters at both ends, as the platform's Trim.
StringView SansBlancs(StringView ATexte) {
  while (!ATexte.empty() && ATexte.front() <= u' ') ATexte.remove_prefix(1);
  while (!ATexte.empty() && ATexte.back() <= u' ') ATexte.remove_suffix(1);
  return ATexte;
}

}  // namespace

String CodeGenreApplication(TypeGenreApplicationVesk AGenre) {
  const auto rang = static_cast<size_t>(AGenre);
  // A value beyond the table gives an empty text. A negative one becomes a huge size_t and is
  // refused by the same test.
  return rang < std::size(kCodesGenre) ? String(kCodesGenre[rang]) : String();
}

// The product's place depends on the kind: for "Zx" the results include "Zx Monoposte", "Client
// Zx", "Zx.net" and "Administration Zx.data". Kinds without a label of their own, and values
// outside the enumeration, end as "Application Zx".
String LibelleGenreApplication(TypeGenreApplicationVesk AGenre, StringView ALibelleProduit) {
  const String p(ALibelleProduit);
  using G = TypeGenreApplicationVesk;
  switch (AGenre) {
    case G::GAI_Monoposte:
      return p + u" " + u"Monoposte";
    case G::GAI_Client:
      return String(u"Client") + u" " + p;
    case G::GAI_ServeurDonnees:
      return String(u"Serveur") + u" " + p;
    case G::GAI_Vevezo:
      return String(u"Vevezo") + u" " + p;
    case G::GAI_ServeurHttp:
      return p + u".net";
    case G::GAI_Controleur:
      return String(u"Contrôleur") + u" " + p;
    case G::GAI_ServiceWeb:
      return String(u"Service web") + u" " + p;
    case G::GAI_AdminServeurDonnees:
      return String(u"Administration Serveur") + u" " + p;
    case G::GAI_AdminVevezo:
      return String(u"Administration Vevezo") + u" " + p;
    case G::GAI_AdminServeurHttp:
      return Format(u"Administration %s%s", {p, u".net"});
    case G::GAI_AdminControleur:
      return String(u"Administration Contrôleur") + u" " + p;
    case G::GAI_AdminServiceWeb:
      return Format(u"Administration %s %s", {u"Service web", p});
    case G::GAI_Surveillant:
      return String(u"Surveillant") + u" " + p;
    case G::GAI_AdminClientEchangeData:
      return Format(u"Administration %s%s", {p, u".data"});
    case G::GAI_ClientEchangeData:
      return p + u".data";
    case G::GAI_Talvi:
    case G::GAI_Indefini:
      break;
  }
  return String(u"Application") + u" " + p;
}

// Turns the first number of a version into a year where the product has a rule for it, and
// otherwise returns the number unchanged. NomProduitEtVersion tells the two apart by whether the
// result is above 2000.
uint32_t Millesime(uint32_t ANumero, TypeProduitMorvane AProduit) {
  using P = TypeProduitMorvane;
  switch (AProduit) {
    case P::PKW_BRIMEX:
      if (ANumero == 20 || ANumero == 21) return 2011;
      if (ANumero == 22 || ANumero == 23) return 2012;
      break;
    case P::PKW_QOV:
      // 11 gives 2005 and 16 gives 2010. 17 to 19 match no rule and come back as they are.
      if (ANumero >= 11 && ANumero <= 16) return ANumero + 1994;
      if (ANumero == 20) return 2011;
      if (ANumero == 22) return 2012;
      break;
    case P::PKW_VORNET:
      // 12 gives 2010. Numbers 0 to 2 give 1998 to 2000, which NomProduitEtVersion does not show
      // as years.
      if (ANumero < 13) return ANumero + 1998;
      if (ANumero == 21) return 2011;
      if (ANumero == 23) return 2012;
      break;
    case P::PKW_ZX:
      // 4 gives 2006 and 15 gives 2017. This case returns at once, so 24 to 28 stay unchanged here
      // instead of taking the common rule at the end.
      return ANumero >= 4 && ANumero <= 15 ? ANumero + 2002 : ANumero;
    default:
      // Products not named above have no vintage rule, PKW_VORNETPRIM among them.
      return ANumero;
  }
  // Reached only by the products whose case ends in a break: 24 gives 2013 and 28 gives 2017.
  // Anything else passes through, so a version already numbered 2019 stays 2019.
  return ANumero >= 24 && ANumero <= 28 ? ANumero + 1989 : ANumero;
}

String CodePaysDistribution(TypePaysDistribution APays) {
  const auto rang = static_cast<size_t>(APays);
  return rang < std::size(kCodesPays) ? String(kCodesPays[rang]) : String();
}

String NomPlateforme(TypePlateforme APlateforme) {
  return APlateforme == TypePlateforme::win32 ? u"32bit" : u"64bit";
}

String NomEnvironnementDeploiement(TypeEnvironnementDeploiement AEnvironnement) {
  // The value indexes the table directly and must be one of its three ranks.
  return kNomsEnvironnement[static_cast<size_t>(AEnvironnement)];
}

// Case does not matter: "Staging" gives rank 1. An unknown or empty name means production, so a
// misspelt setting never selects a test environment.
TypeEnvironnementDeploiement EnvironnementDeploiementDepuisNom(StringView ANom) {
  const String nom = MinusculesInvariantes(ANom);
  for (size_t i = 0; i < std::size(kNomsEnvironnement); ++i) {
    if (nom == kNomsEnvironnement[i]) return static_cast<TypeEnvironnementDeploiement>(i);
  }
  return TypeEnvironnementDeploiement::ED_Production;
}

// The whole text must be the one setting, apart from case and outer blanks: "
// PaysDistribution=Belgique" and a line end give rank 2. On failure APays keeps what the caller
// put there.
bool TryLirePaysDistribution(StringView ATexte, TypePaysDistribution& APays) {
  const String texte = MajusculesInvariantes(SansBlancs(ATexte));
  for (size_t i = 0; i < std::size(kNomsPays); ++i) {
    if (texte == String(u"PAYSDISTRIBUTION=") + kNomsPays[i]) {
      APays = static_cast<TypePaysDistribution>(i);
      return true;
    }
  }
  return false;
}

TInformationApplication::TInformationApplication(StringView ANom, TypeProduitMorvane AProduit,
                                                 TypeGenreApplicationVesk AGenre,
                                                 const TypeVersion& AVersion,
                                                 TypePlateforme APlateforme,
                                                 TypePaysDistribution APays,
                                                 uint8_t ASourceEnvironnement)
    : TImplemente(true),
      FNom(ANom),
      FProduit(AProduit),
      FGenre(AGenre),
      FVersion(AVersion),
      FPlateforme(APlateforme),
      FPays(APays),
      FSourceEnvironnement(ASourceEnvironnement) {
  // An application of undefined kind goes by the name it was given, for both labels, and
  // FCodeGenre is not set from the table.
  if (FGenre == TypeGenreApplicationVesk::GAI_Indefini) {
    FLibelleProduit = FNom;
    FLibelleApplication = FNom;
  } else {
    FLibelleProduit = LibelleProduit(FProduit);
    FLibelleApplication = LibelleGenreApplication(FGenre, FLibelleProduit);
    FCodeGenre = CodeGenreApplication(FGenre);
  }
  FLibelleProduitMillesime = FLibelleProduit;
  // A version without numbers has no vintage, and the label remains that of the product alone.
  if (!FVersion.Numeros.empty()) {
    // Relies on FProduit, already set by the initialisers, to choose the year rule. The text need
    // not be a year: ZX with first number 3 gives "3".
    FMillesime = TexteMillesimeDeVersion(FVersion.Numeros[0]);
    FLibelleProduitMillesime += u" " + FMillesime;
  }
  ResoudreEnvironnement();
}

IPtr<TInformationApplication> TInformationApplication::CreateVersionCourante(
    StringView ANom, TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenre,
    TypePaysDistribution APays, uint8_t ASourceEnvironnement) {
  return CreerReference<TInformationApplication>(ANom, AProduit, AGenre, VersionExecutable(),
                                                 PlateformeExecutable(), APays,
                                                 ASourceEnvironnement);
}

void TInformationApplication::ResoudreEnvironnement() {
  String valeur;
  // The command line wins over the configured source. Once the parameter is present the search
  // ends, even if its value is unknown and therefore means production.
  if (TLigneDeCommande::ValeurParam(u"env", valeur)) {
    FEnvironnement = EnvironnementDeploiementDepuisNom(valeur);
    return;
  }
  if (FSourceEnvironnement == kSourceEnvironnementRegistre) {
    TRegistre registre;
    // The value is named after the executable's full path, so copies installed in different
    // folders each keep their own environment. A failed read leaves FEnvironnement as it was.
    valeur = registre.LireUserClef(kCleEnvironnement, CheminExecutable());
    if (!registre.WasError()) FEnvironnement = EnvironnementDeploiementDepuisNom(valeur);
  } else if (FSourceEnvironnement == kSourceEnvironnementVariable) {
    // A variable that is set but empty counts as absent, and the environment stays as it was.
    if (const char* variable = std::getenv("KZ_ENVIRONNEMENT"); variable && *variable)
      FEnvironnement = EnvironnementDeploiementDepuisNom(DepuisUtf8(variable));
  }
}

void TInformationApplication::SetEnvironnementDeploiement(
    TypeEnvironnementDeploiement AEnvironnement) {
  FEnvironnement = AEnvironnement;
  // The change is stored only when the registry is the source; otherwise it lasts as long as this
  // object. A stored value still gives way to the command line at the next start.
  if (FSourceEnvironnement == kSourceEnvironnementRegistre) {
    TRegistre registre;
    registre.EcrireUserClef(kCleEnvironnement, CheminExecutable(),
                            NomEnvironnementDeploiement(AEnvironnement));
  }
}

String TInformationApplication::NomEtVersion(int32_t ANombreNumeros, uint8_t AOptions) {
  return NomProduitEtVersion(FVersion, ANombreNumeros, AOptions, FProduit, FGenre);
}

String TInformationApplication::NomEtVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                               uint8_t AOptions) {
  return NomProduitEtVersion(AVersion, ANombreNumeros, AOptions, FProduit, FGenre);
}

String TInformationApplication::NomProduitEtVersion(const TypeVersion& AVersion,
                                                    int32_t ANombreNumeros, uint8_t AOptions,
                                                    TypeProduitMorvane AProduit,
                                                    TypeGenreApplicationVesk AGenre) {
  TypeProduitMorvane produit = AProduit;
  // Settles which product a BRIMEX version is shown as: first number 22 means PKW_QOV, 23 means
  // PKW_VORNET, and any other takes this application's own product if it belongs to those
  // families. The choice governs both the label and the year rule below.
  if (produit == TypeProduitMorvane::PKW_BRIMEX) {
    if (AVersion.GetNumeroOuZero(0) == 22)
      produit = TypeProduitMorvane::PKW_QOV;
    else if (AVersion.GetNumeroOuZero(0) == 23)
      produit = TypeProduitMorvane::PKW_VORNET;
    else if (EstProduitQovOuVornet(FProduit))
      produit = FProduit;
  }
  String resultat;
  // This option wins over kOptionNomLibelleGenre when both are set; only the version and platform
  // parts can then follow.
  if (AOptions & kOptionNomSansNom) {
  } else if (AOptions & kOptionNomLibelleGenre) {
    // The stored labels are used again whenever the product is this application's own. For an
    // undefined kind they hold the given name, which a label rebuilt from FProduit would lose.
    if (produit != FProduit)
      resultat = LibelleGenreApplication(AGenre, LibelleProduit(produit));
    else if (AGenre == FGenre)
      resultat = FLibelleApplication;
    else
      resultat = LibelleGenreApplication(AGenre, FLibelleProduit);
  } else {
    resultat = produit == FProduit ? FLibelleProduit : LibelleProduit(produit);
  }
  // Asking for zero numbers leaves the version out altogether.
  if (ANombreNumeros != 0) {
    const uint32_t annee = Millesime(AVersion.GetNumeroOuZero(0), produit);
    // First number 22 of PKW_QOV, with one number asked for, adds " 2012"; first number 17 has no
    // year, so the plain version number follows a dash.
    if (annee > 2000) {
      resultat += u" " + Nombre(annee);
      if (ANombreNumeros > 1) resultat += u"." + AVersion.EnChaine(u".", 1);
    } else {
      resultat += u" - " + TypeVersion(AVersion, ANombreNumeros, false).EnChaine(u".");
    }
  }
  if (AOptions & kOptionNomAvecPlateforme) resultat += u" (" + NomPlateforme(FPlateforme) + u")";
  return resultat;
}

uint32_t TInformationApplication::MillesimeProduit(TypeProduitMorvane AProduit, uint32_t ANumero,
                                                   int32_t ADecalage) {
  // The offset applies to the year, not to the version number. A negative one works through
  // unsigned wrap-around: 2012 with -1 gives 2011.
  return Millesime(ANumero, AProduit) + static_cast<uint32_t>(ADecalage);
}

uint32_t TInformationApplication::MillesimeDeVersion(uint32_t ANumero) {
  return Millesime(ANumero, FProduit);
}

String TInformationApplication::TexteMillesimeDeVersion(uint32_t ANumero) {
  return Nombre(MillesimeDeVersion(ANumero));
}

namespace {

// The executable's file name with ".distrib" for extension, in GetDossierBin's folder.
String CheminFichierDistrib() {
  String nom = CheminExecutable();
  // In a path without a slash the search gives npos, npos + 1 wraps to 0, and nothing is erased.
  nom.erase(0, nom.find_last_of(u'/') + 1);
  // "serveur.bin" becomes "serveur". A dot in first place is not taken for an extension, so the
  // name cannot end up empty because of it.
  if (const size_t point = nom.find_last_of(u'.'); point != String::npos && point > 0)
    nom.erase(point);
  return CombinerChemin(GetDossierBin(true), nom + u".distrib", false);
}

// A file that is absent, unreadable or not in the expected form is handled in one way: AIncorrecte
// is set and the default country returned. Callers need no handler for the library's Exception.
TypePaysDistribution LirePaysDistribution(TypePaysDistribution APaysParDefaut, bool& AIncorrecte) {
  TypePaysDistribution pays = APaysParDefaut;
  try {
    String texte;
    TFichierTexte(CheminFichierDistrib(), TypeOuvertureFichier::Lecture,
                  TypePartageFichier::RefuserEcriture)
        .LireContenu(texte, TEncodageTexte::UTF8());
    AIncorrecte = !TryLirePaysDistribution(texte, pays);
  } catch (const Exception&) {
    AIncorrecte = true;
  }
  return AIncorrecte ? APaysParDefaut : pays;
}

}  // namespace

TInformationApplicationCommuneVesk::TInformationApplicationCommuneVesk(
    TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenre, bool ALireDistrib,
    TypePaysDistribution APaysParDefaut, uint8_t ASourceEnvironnement)
    : TInformationApplication(CodeProduit(AProduit), AProduit, AGenre, VersionExecutable(),
                              PlateformeExecutable(), APaysParDefaut, ASourceEnvironnement) {
  // Without the file read, the country given to the base constructor stands.
  if (!ALireDistrib) return;
  bool incorrecte = false;
  const TypePaysDistribution pays = LirePaysDistribution(APaysParDefaut, incorrecte);
  // A bad file does not stop construction: the object is marked and goes on with the default
  // country.
  if (incorrecte) SetInstallationIncorrecte();
  SetPaysDistribution(pays);
}

// Describes an application from given values, reading neither the executable's version nor the
// .distrib file. The base constructor still looks at the command line, so the environment
// parameter applies here too.
TInformationApplicationCommuneVesk::TInformationApplicationCommuneVesk(
    TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenre, const TypeVersion& AVersion,
    TypePlateforme APlateforme, TypePaysDistribution APays)
    : TInformationApplication(CodeProduit(AProduit), AProduit, AGenre, AVersion, APlateforme, APays,
                              kSourceEnvironnementAucune) {}

// Platform and deployment environment are not compared: the 32bit and 64bit forms of one version
// count as the same application.
bool EstMemeApplication(IInformationApplication& A, IInformationApplication& B,
                        int32_t ANombreNumeros) {
  return A.GetNomApplication() == B.GetNomApplication() && A.GetProduit() == B.GetProduit() &&
         A.GetGenreApplication() == B.GetGenreApplication() &&
         TypeVersion(A.GetVersionApplication(), ANombreNumeros, true) ==
             TypeVersion(B.GetVersionApplication(), ANombreNumeros, true) &&
         A.GetPaysDistribution() == B.GetPaysDistribution();
}

IPtr<IInformationApplication> GetInformationApplication(bool AAutoriserNil) {
  return TSingletonDictionnaireExtensions::Get<IInformationApplication>(AAutoriserNil);
}

bool TryGetInformationApplication(IPtr<IInformationApplication>& AInformation) {
  return TSingletonDictionnaireExtensions::TryGet<IInformationApplication>(AInformation);
}

// The country comes from the .distrib file, with FRANCE as the fallback. With no environment
// source, only the command line can set the environment during construction.
IPtr<IInformationApplication> CreerInformationApplicationConsole() {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, true,
      TypePaysDistribution::FRANCE, kSourceEnvironnementAucune);
}

String ConstruireLienDocumentation(IInformationApplication& AInformation, StringView APage,
                                   StringView ALangue, StringView AFlag) {
  using P = TypeProduitMorvane;
  // Stays in place for products without a case below, so a link is built for them as well.
  String produit = u"inconnu";
  switch (AInformation.GetProduit()) {
    case P::PKW_QOV:
      produit = u"qov";
      break;
    case P::PKW_VORNET:
      produit = u"vt";
      break;
    case P::PKW_VORNETPRIM:
      produit = u"vrnprim";
      break;
    case P::PKW_ZX:
      produit = u"zx";
      break;
    case P::PKW_CONSOLEHEBVRN:
      produit = u"consolevt";
      break;
    case P::PKW_CONSOLEHEBQOV:
      produit = u"consoleqov";
      break;
    case P::PKW_CONSOLEHEBZX:
    case P::PKW_CONSOLEHEBKJ:
      produit = u"consolezx";
      break;
    default:
      break;
  }
  String modele = String(u"https://") + kHoteDocumentation +
                  u"/redirect.php?produit=%0:s&page=%1:s&version=%2:s&distrib=%3:s&lg=%4:s";
  // The sixth argument goes to Format in both cases, but it is only referred to, and the parameter
  // only appears, when the flag is not empty.
  if (!AFlag.empty()) modele += u"&flag=%5:s";
  const String version = TypeVersion(AInformation.GetVersionApplication(), 4, true).EnChaine(u".");
  return Format(modele, {produit, APage, version,
                         CodePaysDistribution(AInformation.GetPaysDistribution()), ALangue, AFlag});
}

String LienDocumentationProduit(IInformationApplication& AInformation, StringView APage,
                                StringView ALangue, StringView AFlag) {
  // Can simply be appended with "&" because the link it extends already has its "?" and first
  // parameters.
  return ConstruireLienDocumentation(AInformation, APage, ALangue, AFlag) + u"&type=LienDocProduit";
}

String LienRenforcerSecurite(IInformationApplication& AInformation, StringView ALangue,
                             StringView AFlag) {
  return LienDocumentationProduit(AInformation, u"comment-renforcer-securite", ALangue, AFlag);
}
