/*
 * Carries the description of an application host through XML and judges whether a described
 * application fits the running one. Deserialiser filters the buffer and loads the document, then
 * DeserialiserDepuisXml fills the common fields and after them the server's own; SerialiserDansXml
 * writes in the same two layers. Names that match no enumeration value are stored as 255 instead
 * of failing the read, so EvaluerCompatibiliteApplications has to refuse out-of-range values
 * itself. That function compares product, kind, country and version in this order and stops at the
 * first mismatch.
 */
#include "CommunProduits/Internet/DescriptionServeur.h"

#include <climits>

#include "CommunProduits/Base/EntiersDecimaux.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

// Above every 32-bit value, low enough that reading a digit more never overflows.
constexpr int64_t kPlafondDecimal = int64_t{1} << 40;

using enum TypeGenreApplicationVesk;
using enum TypeGenreProcess;

// A value name that names nothing leaves this value.
constexpr uint8_t kValeurInconnue = 255;

String Decimal(int64_t AValeur) { return Format(u"%d", {AValeur}); }

// The text of the first child element ANom, when there is one.
bool Texte(const TNoeudXml& ANoeud, StringView ANom, String& ATexte) {
  // Only direct children count, and the first match wins. Without a match ATexte keeps its former
  // value, so a field passed directly is left as it was.
  for (const TNoeudXml& fils : ANoeud.Fils())
    if (fils.Type() == TypeNoeudXml::Element && fils.Nom() == ANom) {
      ATexte = TXMLUtils::ValeurTexte(fils, u"", u"");
      return true;
    }
  return false;
}

std::vector<String> Textes(const TNoeudXml& ANoeud, StringView ANom) {
  std::vector<String> textes;
  for (const TNoeudXml& fils : ANoeud.Fils())
    if (fils.Type() == TypeNoeudXml::Element && fils.Nom() == ANom)
      textes.push_back(TXMLUtils::ValeurTexte(fils, u"", u""));
  return textes;
}

template <class T>
T ValeurNommee(StringView ANom) {
  // The lookup's outcome is not reported, so a caller that must tell an unknown name apart
  // compares with kValeurInconnue.
  T valeur = static_cast<T>(kValeurInconnue);
  TryValeurDepuisIdentifiant(ANom, valeur);
  return valeur;
}

bool LireEntier(StringView ATexte, int64_t AMin, int64_t AMax, int64_t& AValeur) {
  int64_t valeur = 0;
  // Bounds are tested in 64 bits before callers narrow the value: 4294967296 against UINT32_MAX is
  // refused instead of becoming 0. AValeur is written only on success.
  if (!LireEntierDecimal(ATexte, kPlafondDecimal, valeur) || valeur < AMin || valeur > AMax)
    return false;
  AValeur = valeur;
  return true;
}

// Within the tolerance of the first ANbNumeros numbers, or of the third number's gap.
bool DansTolerance(const TypeVersion& APropre, const TypeVersion& APair, int32_t ANbNumeros,
                   int32_t AEcartSuperieur, int32_t AEcartInferieur) {
  if (TypeVersion(APropre, ANbNumeros, true) == TypeVersion(APair, ANbNumeros, true)) return true;
  if ((AEcartSuperieur > 0 || AEcartInferieur > 0) &&
      APropre.GetNumeroOuZero(0) == APair.GetNumeroOuZero(0) &&
      APropre.GetNumeroOuZero(1) == APair.GetNumeroOuZero(1)) {
    // Own 5.2.10 against a peer 5.2.13 gives 3, tolerated when AEcartSuperieur is at least 3; a
    // peer 5.2.8 gives -2, tolerated when AEcartInferieur is at least 2. An equal third number
    // falls to the second test, so it needs AEcartInferieur above 0.
    const int64_t ecart =
        static_cast<int64_t>(APair.GetNumeroOuZero(2)) - APropre.GetNumeroOuZero(2);
    if (ecart > 0) return AEcartSuperieur > 0 && ecart <= AEcartSuperieur;
    return AEcartInferieur > 0 && -ecart <= AEcartInferieur;
  }
  return false;
}

}  // namespace

// Not reversible: the six administration kinds listed here share GP_AdminClientControleur. Values
// without a case, including an unknown 255, become GP_Inconnu.
TypeGenreProcess GenreProcessDe(TypeGenreApplicationVesk AGenre) {
  switch (AGenre) {
    case GAI_Client:
      return GP_Client;
    case GAI_ServeurDonnees:
      return GP_Serveur;
    case GAI_Vevezo:
      return GP_Vevezo;
    case GAI_ServeurHttp:
      return GP_ServeurHttp;
    case GAI_Controleur:
      return GP_Controleur;
    case GAI_ServiceWeb:
      return GP_ServiceWeb;
    case GAI_AdminServeurDonnees:
    case GAI_AdminVevezo:
    case GAI_AdminServeurHttp:
    case GAI_AdminControleur:
    case GAI_AdminServiceWeb:
    case GAI_AdminClientEchangeData:
      return GP_AdminClientControleur;
    case GAI_ClientEchangeData:
      return GP_ClientEchangeData;
    default:
      return GP_Inconnu;
  }
}

// Inverse only for kinds with a process of their own: GAI_AdminVevezo, once turned into a process,
// comes back as GAI_AdminControleur.
TypeGenreApplicationVesk GenreApplicationDe(TypeGenreProcess AGenre) {
  switch (AGenre) {
    case GP_Controleur:
      return GAI_Controleur;
    case GP_Serveur:
      return GAI_ServeurDonnees;
    case GP_Client:
      return GAI_Client;
    case GP_ServeurHttp:
      return GAI_ServeurHttp;
    case GP_Vevezo:
      return GAI_Vevezo;
    case GP_ServiceWeb:
      return GAI_ServiceWeb;
    case GP_AdminClientControleur:
      return GAI_AdminControleur;
    case GP_ClientEchangeData:
      return GAI_ClientEchangeData;
    default:
      return GAI_Indefini;
  }
}

void TEnvoiHost::SerialiserDansXml(TNoeudXml ANoeudPere) const {
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreProduit", IdentifiantValeur(FGenreProduit));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreApplication",
                               IdentifiantValeur(FGenreApplication));
  // Derived from the kind just written; DeserialiserDepuisXml reads it only when GenreApplication
  // is absent.
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreProcess",
                               IdentifiantValeur(GenreProcessDe(FGenreApplication)));
  // One element per number, so 5.2.10 becomes three NumeroVersion elements, whose order carries
  // the version.
  for (const uint32_t numero : FVersion.Numeros)
    TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"NumeroVersion", Decimal(numero));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"StrVersion", FStrVersion);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"PaysDistribution",
                               IdentifiantValeur(FPaysDeDistribution));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"VersionWindows", FVersionWindows);
}

bool TEnvoiHost::DeserialiserDepuisXml(const TNoeudXml& ANoeud) {
  // Reading goes on after a missing element, so the fields can be partly updated when the result
  // is false. The product, a kind and well-formed numbers are required; StrVersion and
  // PaysDistribution keep their former value when absent, while VersionWindows is emptied.
  bool resultat = true;
  String texte;
  if (Texte(ANoeud, u"GenreProduit", texte))
    FGenreProduit = ValeurNommee<TypeProduitMorvane>(texte);
  else
    resultat = false;
  if (Texte(ANoeud, u"GenreApplication", texte))
    FGenreApplication = ValeurNommee<TypeGenreApplicationVesk>(texte);
  else if (Texte(ANoeud, u"GenreProcess", texte)) {
    const auto processus = ValeurNommee<TypeGenreProcess>(texte);
    // Kept at 255 rather than passed to GenreApplicationDe, whose default would turn it into
    // GAI_Indefini.
    FGenreApplication = static_cast<uint8_t>(processus) == kValeurInconnue
                            ? static_cast<TypeGenreApplicationVesk>(kValeurInconnue)
                            : GenreApplicationDe(processus);
  } else
    resultat = false;
  FVersion.Numeros.clear();
  for (const String& numero : Textes(ANoeud, u"NumeroVersion")) {
    int64_t valeur = 0;
    // A bad number fails the read but still takes its place as 0, so the numbers after it do not
    // shift: "5", "x", "3" gives 5, 0, 3.
    if (!LireEntier(numero, 0, UINT32_MAX, valeur)) resultat = false;
    FVersion.Numeros.push_back(static_cast<uint32_t>(valeur));
  }
  if (Texte(ANoeud, u"StrVersion", texte)) FStrVersion = texte;
  if (Texte(ANoeud, u"PaysDistribution", texte))
    FPaysDeDistribution = ValeurNommee<TypePaysDistribution>(texte);
  if (!Texte(ANoeud, u"VersionWindows", FVersionWindows)) FVersionWindows.clear();
  return resultat;
}

void TEnvoiHostServeurAncien::SerialiserDansXml(TNoeudXml ANoeudPere) const {
  TEnvoiHost::SerialiserDansXml(ANoeudPere);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"NomFichier", FNomFichier);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"Host", FHost);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"PortTcp", Decimal(FPortTCP));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdentServeurDonnees", Decimal(FIdentServeurDonnees));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"NomPlanning", FNomPlanning);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdentifiantBase", FIdentifiantBase);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"EstUneBaseClient",
                               FEstUneBaseClient ? u"true" : u"false");
  for (const String& url : FUrlsEspaces)
    TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"UrlEspace", url);
}

bool TEnvoiHostServeurAncien::DeserialiserDepuisXml(const TNoeudXml& ANoeud) {
  bool resultat = TEnvoiHost::DeserialiserDepuisXml(ANoeud);
  if (!Texte(ANoeud, u"NomFichier", FNomFichier)) resultat = false;
  if (!Texte(ANoeud, u"Host", FHost)) resultat = false;
  String texte;
  int64_t valeur = 0;
  if (Texte(ANoeud, u"PortTcp", texte) && LireEntier(texte, INT32_MIN, INT32_MAX, valeur))
    FPortTCP = static_cast<uint16_t>(valeur);  // 16 bits kept: 70000 reads 4464
  else
    resultat = false;
  if (Texte(ANoeud, u"IdentServeurDonnees", texte) && LireEntier(texte, 0, UINT32_MAX, valeur))
    FIdentServeurDonnees = static_cast<uint32_t>(valeur);
  else
    resultat = false;
  // Optional, unlike the texts around it: absence gives a placeholder without failing the read.
  if (!Texte(ANoeud, u"NomPlanning", FNomPlanning)) FNomPlanning = u"???";
  if (!Texte(ANoeud, u"IdentifiantBase", FIdentifiantBase)) resultat = false;
  FEstUneBaseClient = TXMLUtils::ValeurBool(ANoeud, u"EstUneBaseClient", false);
  FUrlsEspaces = Textes(ANoeud, u"UrlEspace");
  return resultat;
}

std::string TEnvoiHostServeurAncien::EnXml() const {
  const IDocumentXml document = TDocumentXml::NouveauAvecRacine(u"Root");
  SerialiserDansXml(document->Racine());
  return document->EnTexteUtf8();
}

bool TEnvoiHostServeurAncien::Deserialiser(std::span<const uint8_t> ABuffer) {
  // The size test comes first because the next two index the buffer. A text must open with "<?",
  // so one that starts directly with its root element or with a byte order mark is refused; a
  // buffer over kTailleMax never reaches the parser.
  if (ABuffer.size() <= 2 || ABuffer[0] != '<' || ABuffer[1] != '?' || ABuffer.size() > kTailleMax)
    return false;
  FVersionDeserialisation = TypeVersionHostServeur::VHS_HostServeur4;
  const IDocumentXml document = TDocumentXml::Charger(ABuffer);
  if (!document) return false;
  // A document type declaration is refused before the XML fields are read.
  for (const TNoeudXml& fils : document->Noeud().Fils())
    if (fils.Type() == TypeNoeudXml::TypeDocument) return false;
  const TNoeudXml racine = document->Racine();
  return racine && DeserialiserDepuisXml(racine);
}

TypeCompatibiliteApplications TEnvoiHostServeurAncien::EvaluerCompatibilite(
    int32_t ANbNumeros, int32_t AEcartSuperieur, int32_t AEcartInferieur,
    const TypeProduitsMorvane& AProduits, const TypeGenresApplicationVesk& AGenres,
    uint8_t& ARaison) const {
  // This object is the peer: its stored fields are measured against the running application's own,
  // fetched in the called function.
  return EvaluerCompatibiliteApplications(FVersion, FPaysDeDistribution, FGenreProduit,
                                          FGenreApplication, ANbNumeros, AEcartSuperieur,
                                          AEcartInferieur, AProduits, AGenres, ARaison);
}

// ARaison is written only with a refusal or an obligatory installation or update: 1 for the
// product, 2 for the kind, 3 for the country, 4 for the version. With the other results it keeps
// the caller's value.
TypeCompatibiliteApplications EvaluerCompatibiliteApplications(
    const TypeVersion& AVersion, TypePaysDistribution APays, TypeProduitMorvane AProduit,
    TypeGenreApplicationVesk AGenre, int32_t ANbNumeros, int32_t AEcartSuperieur,
    int32_t AEcartInferieur, const TypeProduitsMorvane& AProduits,
    const TypeGenresApplicationVesk& AGenres, uint8_t& ARaison) {
  using enum TypeCompatibiliteApplications;
  // Each test guards the set lookup after it: a value out of its enumeration is never looked up.
  if (static_cast<uint8_t>(AProduit) >= 32 ||
      static_cast<int64_t>(AProduit) > TypeProduitsMorvane::Max || !AProduits.Contient(AProduit)) {
    ARaison = 1;
    return CA_ApplicationsIncompatibles;
  }
  // These three kinds are the only ones accepted, even if AGenres holds others; an unknown 255
  // fails here too, before the set is consulted.
  if ((AGenre != GAI_ServeurDonnees && AGenre != GAI_Vevezo && AGenre != GAI_Controleur) ||
      !AGenres.Contient(AGenre)) {
    ARaison = 2;
    return CA_ApplicationsIncompatibles;
  }
  const IPtr<IInformationApplication> information =
      TSingletonDictionnaireExtensions::Get<IInformationApplication>();
  if (APays != information->GetPaysDistribution() && OptionsCommunProduits().ControlerPays) {
    ARaison = 3;
    return CA_ApplicationsIncompatibles;
  }
  const TypeVersion propre = information->GetVersionApplication();
  // Tested before the tolerance, which therefore never bridges two values of VersionMillesime.
  if (propre.VersionMillesime() != AVersion.VersionMillesime()) {
    ARaison = 4;
    return CA_InstallationMillesimeObligatoire;
  }
  if (propre == AVersion) return CA_MiseAJourInutile;
  const bool tolere = DansTolerance(propre, AVersion, ANbNumeros, AEcartSuperieur, AEcartInferieur);
  // With own 5.2.10, peer 5.2.13, ANbNumeros 3 and the same VersionMillesime, AEcartSuperieur 3
  // gives CA_MiseAJourPossible and 2 gives CA_MiseAJourObligatoire. A peer with a lower version
  // leads to the last two results instead.
  if (propre < AVersion) {
    if (tolere) return CA_MiseAJourPossible;
    ARaison = 4;
    return CA_MiseAJourObligatoire;
  }
  if (tolere) return CA_VersionsCompatibles;
  ARaison = 4;
  return CA_VersionsIncompatibles;
}
