/*
 * Holds the rules for recognising a user at a first connection: a mode, the names of the
 * attributes to read, the values that denote each category of user, and an integrator. The
 * constructor sets usable defaults, which LireXml or Deserialiser then replace. EcrireXml and
 * Serialiser write the same four parts, as named elements and as an ordered stream.
 * ProfilsParValeur turns the filters round, to go from a received value to the profiles it grants.
 * Several tables are indexed by the ordinals of the enumerations, so their order has to follow
 * them.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ReconnaissancePremiereConnexion.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Serialisation/CustomFormateur.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/TypesDelegation.h"

// These texts are the default attribute names. NomParDefaut loads them at each call, so the
// language resources in force at that time decide the result.
KZ_CHAINE_RESSOURCE(ReconnaissancePremiereConnexion, NomLogin, u"login");
KZ_CHAINE_RESSOURCE(ReconnaissancePremiereConnexion, NomCategories, u"categories");
KZ_CHAINE_RESSOURCE(ReconnaissancePremiereConnexion, NomNom, u"nom");
KZ_CHAINE_RESSOURCE(ReconnaissancePremiereConnexion, NomPrenom, u"prenom");
KZ_CHAINE_RESSOURCE(ReconnaissancePremiereConnexion, NomDateNaissance, u"dateNaissance");
KZ_CHAINE_RESSOURCE(ReconnaissancePremiereConnexion, NomCodePostal, u"codePostal");
KZ_CHAINE_RESSOURCE(ReconnaissancePremiereConnexion, NomIdProduit, u"idVornet");

// Indexed by user category. The same names serve for writing and reading, so changing one would
// make LireFiltresCategories miss the values in documents already saved.
const std::array<const char16_t*, puPersonnelsTechniques + 1> kElementsFiltresCategories = {
    u"FiltresInconnu",
    u"FiltresProfesseurs",
    u"FiltresEleves",
    u"FiltresParents",
    u"FiltresMaitresDeStage",
    u"FiltresInspecteurs",
    u"FiltresPersonnelsAdministratifs",
    u"FiltresPersonnelsTechinques"};

namespace {

// Indexed by the ordinal of TypeModePremiereConnexion; a new mode needs its text at the matching
// position.
constexpr const char16_t* kModes[] = {u"ChercherParIdentite", u"ChercherParIdProduit",
                                      u"DoubleAuth", u"RefuserAcces"};
// Runs parallel to FNomsAttributs and to the table in NomParDefaut: index 3 is NomAttributPrenom
// here and the default "prenom" there. Moving an entry in one means moving it in the other.
constexpr const char16_t* kElementsNoms[] = {u"NomAttributLogin",         u"NomAttributCategories",
                                             u"NomAttributNom",           u"NomAttributPrenom",
                                             u"NomAttributDateNaissance", u"NomAttributCodePostal",
                                             u"NomAttributIdProduit"};
constexpr const char16_t* kIntegrateurs[] = {u"Aucun", u"Kosmos"};

// AAttribut is not checked and must be a valid index of FNomsAttributs. The static table holds
// only addresses; the text itself is loaded each time.
String NomParDefaut(size_t AAttribut) {
  static const TChaineRessource* const kNoms[] = {
      &ReconnaissancePremiereConnexion_RS_NomLogin,
      &ReconnaissancePremiereConnexion_RS_NomCategories,
      &ReconnaissancePremiereConnexion_RS_NomNom,
      &ReconnaissancePremiereConnexion_RS_NomPrenom,
      &ReconnaissancePremiereConnexion_RS_NomDateNaissance,
      &ReconnaissancePremiereConnexion_RS_NomCodePostal,
      &ReconnaissancePremiereConnexion_RS_NomIdProduit};
  return ChargerChaine(*kNoms[AAttribut]);
}

// Any text other than the one tested, an empty one included, gives kIntegrateurAucun, so an
// unknown integrator is dropped without an error.
uint8_t IntegrateurDepuisTexte(StringView ATexte) {
  return ATexte == kIntegrateurs[kIntegrateurKosmos] ? kIntegrateurKosmos : kIntegrateurAucun;
}

}  // namespace

// Writes one element for each category with one Valeur child for each value: two values for the
// pupils give one FiltresEleves holding two Valeur elements.
void EcrireFiltresCategories(TNoeudXml ANoeud, const TypeFiltresCategories& AFiltres,
                             bool AAvecVides) {
  for (size_t categorie = 0; categorie < AFiltres.size(); ++categorie) {
    const std::vector<String>& valeurs = AFiltres[categorie].Valeurs;
    // AAvecVides decides whether a category without values still leaves an empty element behind.
    if (valeurs.empty() && !AAvecVides) continue;
    TNoeudXml element = TXMLUtils::AjouterNoeudFils(ANoeud, kElementsFiltresCategories[categorie]);
    for (const String& valeur : valeurs) TXMLUtils::AjouterNoeudTexte(element, u"Valeur", valeur);
  }
}

// Builds a path such as FiltresEleves/Valeur/text () for each category. An absent element gives an
// empty list, and so does an empty Valeur, which has no text node to select.
TypeFiltresCategories LireFiltresCategories(const TNoeudXml& ANoeud) {
  TypeFiltresCategories filtres;
  for (size_t categorie = 0; categorie < filtres.size(); ++categorie)
    for (const TNoeudXml& texte : SelectionnerNoeuds(
             ANoeud, String(kElementsFiltresCategories[categorie]) + u"/Valeur/text ()"))
      filtres[categorie].Valeurs.push_back(texte.Valeur());
  return filtres;
}

// Compares category by category, so the same value filed under another category makes the filters
// differ.
bool MemesFiltres(const TypeFiltresCategories& A, const TypeFiltresCategories& B) {
  for (size_t categorie = 0; categorie < A.size(); ++categorie)
    if (!MemesValeurs(A[categorie].Valeurs, B[categorie].Valeurs)) return false;
  return true;
}

// The categories not named below, puInconnu and puPersonnelsTechniques among them, start without
// values, so no received value leads to them by default.
TReconnaissancePremiereConnexion::TReconnaissancePremiereConnexion() : TImplemente(true) {
  for (size_t attribut = 0; attribut < FNomsAttributs.size(); ++attribut)
    FNomsAttributs[attribut] = NomParDefaut(attribut);
  FFiltresCategories[puProfesseurs].Valeurs = DecouperListe(u"National_3");
  FFiltresCategories[puEleves].Valeurs = DecouperListe(u"National_1");
  FFiltresCategories[puParents].Valeurs = DecouperListe(u"National_2");
  FFiltresCategories[puInspecteurs].Valeurs = DecouperListe(u"National_7");
  // One category may have several values: this list is split at the semicolons into three.
  FFiltresCategories[puPersonnelsAdministratifs].Valeurs =
      DecouperListe(u"National_4;National_5;National_6");
}

// An empty name means "back to the default", so the caller can clear a field to restore it.
// LireXml differs: it keeps an element that is present but empty.
void TReconnaissancePremiereConnexion::SetNomsAttributs(const TypeNomsAttributs& AValeur) {
  for (size_t attribut = 0; attribut < FNomsAttributs.size(); ++attribut)
    FNomsAttributs[attribut] =
        AValeur[attribut].empty() ? NomParDefaut(attribut) : AValeur[attribut];
}

void TReconnaissancePremiereConnexion::EcrireXml(TNoeudXml ANoeudPere) {
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"ModePremiereConnexion",
                               kModes[FModePremiereConnexion]);
  for (size_t attribut = 0; attribut < FNomsAttributs.size(); ++attribut)
    TXMLUtils::AjouterNoeudTexte(ANoeudPere, kElementsNoms[attribut], FNomsAttributs[attribut]);
  // Empty categories are written too; on reading, an empty element and a missing one both give an
  // empty list.
  EcrireFiltresCategories(ANoeudPere, FFiltresCategories, true);
  // The comparison yields 0 or 1 as the index, so a stored value outside the known ones is written
  // as the first text instead of reading past the table.
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdentifiantIntegrateur",
                               kIntegrateurs[FIdentifiantIntegrateur == kIntegrateurKosmos]);
}

void TReconnaissancePremiereConnexion::LireXml(TNoeudXml ANoeud) {
  const String mode = TXMLUtils::ValeurTexte(ANoeud, u"ModePremiereConnexion", u"");
  // Set before the search, so a missing or unknown text ends up as mpcChercherParIdentite rather
  // than keeping the previous mode.
  FModePremiereConnexion = mpcChercherParIdentite;
  for (uint8_t ordinal = 0; ordinal <= mpcRefuserAcces; ++ordinal)
    if (mode == kModes[ordinal]) FModePremiereConnexion = TypeModePremiereConnexion(ordinal);
  // The default applies only when the element is absent; an element left empty on purpose stays
  // empty.
  for (size_t attribut = 0; attribut < FNomsAttributs.size(); ++attribut)
    FNomsAttributs[attribut] = NoeudExiste(ANoeud, kElementsNoms[attribut])
                                   ? TXMLUtils::ValeurTexte(ANoeud, kElementsNoms[attribut], u"")
                                   : NomParDefaut(attribut);
  // Replaces all the categories: one that is missing from the document becomes empty and does not
  // keep the constructor's values.
  FFiltresCategories = LireFiltresCategories(ANoeud);
  FIdentifiantIntegrateur =
      IntegrateurDepuisTexte(TXMLUtils::ValeurTexte(ANoeud, u"IdentifiantIntegrateur", u""));
}

// Compares through the other object's getters, so any implementation of the interface will do;
// AAutre must not be null.
bool TReconnaissancePremiereConnexion::EstEgal(IReconnaissancePremiereConnexion* AAutre) {
  return FModePremiereConnexion == AAutre->GetModePremiereConnexion() &&
         FIdentifiantIntegrateur == AAutre->GetIdentifiantIntegrateur() &&
         FNomsAttributs == AAutre->GetNomsAttributs() &&
         MemesFiltres(FFiltresCategories, AAutre->GetFiltresCategories());
}

// Inverts the filters. A value listed under two categories gives one entry with both profiles; the
// constructor's filters give seven entries, National_1 to National_7, with one profile each.
std::map<String, TypeProfilsUtilisateur> TReconnaissancePremiereConnexion::ProfilsParValeur() {
  std::map<String, TypeProfilsUtilisateur> profils;
  for (uint8_t categorie = puInconnu; categorie <= puPersonnelsTechniques; ++categorie)
    for (const String& valeur : FFiltresCategories[categorie].Valeurs)
      profils[valeur].Inclure(TypeProfilUtilisateur(categorie));
  return profils;
}

// The stream has no field names, so order is the format: mode, attribute names, then a count and
// its values for each category, then the integrator's text. The number of names and of categories
// is not written, so adding one changes the format for both directions.
void TReconnaissancePremiereConnexion::Serialiser(IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation) {
  AFormateur.GetMethodesParametrees().Ecrire(FModePremiereConnexion);
  for (const String& nom : FNomsAttributs) AFormateur.EcrireChaine(nom);
  for (const TypeFiltreValeursAttribut& filtre : FFiltresCategories) {
    AFormateur.EcrireEntier32(static_cast<int32_t>(filtre.Valeurs.size()));
    for (const String& valeur : filtre.Valeurs) AFormateur.EcrireChaine(valeur);
  }
  AFormateur.EcrireChaine(kIntegrateurs[FIdentifiantIntegrateur == kIntegrateurKosmos]);
}

void TReconnaissancePremiereConnexion::Deserialiser(IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation) {
  FModePremiereConnexion = AFormateur.GetMethodesParametrees().Lire<TypeModePremiereConnexion>();
  for (String& nom : FNomsAttributs) nom = AFormateur.LireChaine();
  for (TypeFiltreValeursAttribut& filtre : FFiltresCategories) {
    // The count comes from the stream and is checked before the list grows. A count of 1000 with
    // 200 bytes left needs at least 4000, so it goes to ErreurLectureFlux. The product is computed
    // in 64 bits because 1073741824 times 4 would wrap to 0 in 32.
    const int32_t nombre = AFormateur.LireEntier32();
    // Each string takes its 4-byte length at least.
    if (nombre < 0 || static_cast<uint64_t>(nombre) * 4 > AFormateur.GetFlux().OctetsRestants())
      ErreurLectureFlux();
    // The constructor has already put default values here; without this the values read would be
    // added after them.
    filtre.Valeurs.clear();
    for (int32_t i = 0; i < nombre; ++i) filtre.Valeurs.push_back(AFormateur.LireChaine());
  }
  FIdentifiantIntegrateur = IntegrateurDepuisTexte(AFormateur.LireChaine());
}
