/*
 * Loads the security parameters from the settings file into the engine and the owner's level, and
 * writes them back. Reading accepts the current node or the older one, chooses a parser by
 * version, and ends with a rewrite when the stored form is not the current one. Both parsers
 * collect address ranges per kind, convert them to blocks and replace the engine's lists in one
 * call. Writing goes the other way, from the engine's blocks to ranges.
 */
#include "relay/securite/StockageParametresSecurite.h"

#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "relay/securite/NiveauxSecurite.h"

namespace {

constexpr StringView kNoeud = u"ParametresSecuriteClientServeur";
constexpr StringView kNoeudAncien = u"PARAMETRESSECURITECLIENTSERVEUR";
constexpr int32_t kVersion = 2;
// The number of address lists follows the engine's type, so the arrays and loops here adapt when a
// kind is added.
constexpr size_t kNombreGenres = std::tuple_size_v<TypeBlocsIpBlacklistage>;

// The names of the one-line form, kinds 0 to 7, with their spelling.
constexpr StringView kNomsAnciens[] = {
    u"ParametreSecuriteClientServeur_AdresseControlee",
    u"ParametreSecuriteClientServeur_AdressePrivilegiee",
    u"ParametreSecuriteClientServeur_AdresseInderdite",
    u"ParametreSecuriteClientServeur_AdresseServeur",
    u"ParametreSecuriteClientServeur_AdresseServeurHttp",
    u"ParametreSecuriteClientServeur_AdresseVevezo",
    u"ParametreSecuriteClientServeur_AdresseServiceWeb",
    u"ParametreSecuriteClientServeur_AdresseClient",
};

using TypePlagesParGenre = std::array<std::vector<TypePlageIp>, kNombreGenres>;

// The position in the name table is used as the enum value, which holds as long as the values run
// from 0 without gaps. Ecrire relies on the same correspondence when it writes the names.
TypeParametreSecuriteClientServeur GenreDepuisNom(StringView ANom) {
  const auto noms = TypeInfoDe<TypeParametreSecuriteClientServeur>().NomsValeurs;
  for (size_t i = 0; i < noms.size(); ++i)
    if (noms[i] == ANom) return static_cast<TypeParametreSecuriteClientServeur>(i);
  LeverGenreParametreSecuriteInconnu();
}

// Same principle with the older spellings, whose order in kNomsAnciens must therefore stay that of
// the enum.
TypeParametreSecuriteClientServeur GenreDepuisNomAncien(StringView ANom) {
  for (size_t i = 0; i < std::size(kNomsAnciens); ++i)
    if (kNomsAnciens[i] == ANom) return static_cast<TypeParametreSecuriteClientServeur>(i);
  LeverGenreParametreSecuriteInconnu();
}

// A range of two addresses of one family, in order; anything else is skipped.
void AjouterPlage(TypePlagesParGenre& APlages, TypeParametreSecuriteClientServeur AGenre,
                  StringView ADebut, StringView AFin) {
  TypePlageIp plage;
  if (!EssayerTexteEnAdresseIp(ADebut, plage.Debut) ||
      !EssayerTexteEnAdresseIp(AFin.empty() ? ADebut : AFin, plage.Fin) || plage.Debut.empty() ||
      plage.Debut.size() != plage.Fin.size() || ComparerAdressesIp(plage.Debut, plage.Fin) > 0)
    return;
  AjouterPlageIp(APlages[AGenre], plage);
}

TypeBlocsIpBlacklistage EnBlocs(const TypePlagesParGenre& APlages) {
  TypeBlocsIpBlacklistage blocs;
  for (size_t genre = 0; genre < kNombreGenres; ++genre)
    blocs[genre] = PlagesEnBlocsIp(APlages[genre]);
  return blocs;
}

bool NiveauValide(int32_t ANiveau) {
  return ANiveau >= kNiveauSecuriteMin && ANiveau <= kNiveauSecuriteMax;
}

}  // namespace

String DecodeTexte(String& ATexte, StringView ASeparateur) {
  // Without this test an empty separator would be found at position 0, and the call would return
  // an empty string without consuming anything.
  if (ASeparateur.empty()) return ATexte;
  const size_t position = ATexte.find(ASeparateur);
  // The whole text is handed over and ATexte is left empty, which is how loops over fields come to
  // their end.
  if (position == String::npos) return std::exchange(ATexte, String());
  String debut = ATexte.substr(0, position);
  // The separator goes too: "IP:a:b" cut at ":" returns "IP" and leaves "a:b".
  ATexte.erase(0, position + ASeparateur.size());
  return debut;
}

void TStockageParametresSecurite::Lire() {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  // The current name is tried first; the older node is looked at only when that one cannot be
  // reached.
  if (!FPersistance->AtteindreNoeud(kNoeud, noeud, modele, version) &&
      !FPersistance->AtteindreNoeud(kNoeudAncien, noeud, modele, version))
    return;
  if (!noeud) return;
  if (version == 1) {
    if (NoeudExiste(noeud, u"TOUSPARAMETRES"))
      LireTousParametres(TXMLUtils::ValeurTexte(noeud, u"TOUSPARAMETRES", u""));
    TypeReglagesBlackListage& reglages = FMoteur.Reglages();
    // In version 1 this mode has its own element beside the text, and its current value is kept
    // when the element gives none.
    reglages.ModePasDeBlacklistage =
        TXMLUtils::ValeurBool(noeud, u"MODEPASDEBLACKLISTAGE", reglages.ModePasDeBlacklistage);
  } else if (version == kVersion) {
    LireVersion2(noeud);
  }
  // Comes after the reading, so that the rewrite carries the values just loaded. A node in the
  // current version and not flagged as modele leaves the file alone.
  if (modele || version != kVersion) Ecrire();
}

// Each value is read with the current one as its default, so a missing element changes nothing.
void TStockageParametresSecurite::LireVersion2(const TNoeudXml& ANoeud) {
  TypeReglagesBlackListage& r = FMoteur.Reglages();
  if (const int32_t niveau = TXMLUtils::ValeurInt(ANoeud, u"NiveauSecurite", FNiveauSecurite);
      NiveauValide(niveau))
    FNiveauSecurite = niveau;
  r.FiltrageDesApplications =
      TXMLUtils::ValeurBool(ANoeud, u"FiltrageDesApplications", r.FiltrageDesApplications);
  r.GererParInterdiction =
      TXMLUtils::ValeurBool(ANoeud, u"GererParInterdiction", r.GererParInterdiction);
  // Held aside until the lists have been parsed. An unknown kind raises in the loop below, and the
  // mask and address lists then stay as they were, although the level and the options are already
  // replaced.
  const uint32_t masque = TXMLUtils::ValeurCardinal(ANoeud, u"InterdictionApplication",
                                                    r.InterdictionApplication.FValeur);
  r.ModePasDeBlacklistage =
      TXMLUtils::ValeurBool(ANoeud, u"ModePasDeBlacklistage", r.ModePasDeBlacklistage);
  r.ModeBlackListageMachine =
      TXMLUtils::ValeurBool(ANoeud, u"ActiverModeMachine", r.ModeBlackListageMachine);
  TypePlagesParGenre plages;
  for (const TNoeudXml& ip : SelectionnerNoeuds(ANoeud, u"AdressesIPBlacklistage/IP")) {
    const TypeParametreSecuriteClientServeur genre =
        GenreDepuisNom(TXMLUtils::ValeurAttribut(ip, u"genre"));
    // The start may be in either attribute, so an entry that gives a single address and no end is
    // read as a range of one.
    const String debut = TXMLUtils::ValeurXPath(ip, u"@adresse | @debut");
    AjouterPlage(plages, genre, debut, TXMLUtils::ValeurAttribut(ip, u"fin"));
  }
  r.InterdictionApplication.FValeur = masque;
  // Replaces all the lists at once: a kind without any entry in the file ends up empty.
  FMoteur.SetBlocsIpBlacklistage(EnBlocs(plages));
}

// Fields are separated by ";" and their parts by ":". In "version
// 1.0;NiveauSecurite:3;BOOLEAN:GererParInterdiction:1" the first cut checks the header, the second
// field sets the level to 3 and the third sets the option to true.
void TStockageParametresSecurite::LireTousParametres(StringView ATexte) {
  String reste(ATexte);
  // Any other header stops here, before anything in the engine has been touched.
  if (DecodeTexte(reste, u";") != u"version 1.0") return;
  TypePlagesParGenre plages;
  TypeReglagesBlackListage& reglages = FMoteur.Reglages();
  // An empty field ends the loop, whether the text is used up or two separators follow each other.
  // Fields of an unknown type are passed over.
  for (String champ = DecodeTexte(reste, u";"); !champ.empty(); champ = DecodeTexte(reste, u";")) {
    const String genre = DecodeTexte(champ, u":");
    if (genre == u"IP") {
      const String debut = DecodeTexte(champ, u":");
      const String fin = DecodeTexte(champ, u":");
      const TypeParametreSecuriteClientServeur liste =
          GenreDepuisNomAncien(DecodeTexte(champ, u":"));
      // With both addresses empty the field is about applications: in "IP:::X:Y", X names the list
      // and Y, read only in this case, the kind given to InterdireApplication. That takes effect
      // at once, unlike the ranges, which wait for the end of the loop.
      if (!debut.empty() || !fin.empty())
        AjouterPlage(plages, liste, debut, fin);
      else
        FMoteur.InterdireApplication(liste, GenreDepuisNomAncien(DecodeTexte(champ, u":")));
    } else if (genre == u"BOOLEAN") {
      const String nom = DecodeTexte(champ, u":");
      // What remains of the field after the name is the number; any value but 0 counts as true.
      const bool valeur = TexteEnEntier32(champ) != 0;
      if (nom == u"GererParInterdiction") reglages.GererParInterdiction = valeur;
      if (nom == u"FiltrageDesApplications") reglages.FiltrageDesApplications = valeur;
    } else if (genre == u"NiveauSecurite") {
      // Kept only in 1 to 4, as in the current form.
      if (const int32_t niveau = TexteEnEntier32(champ); NiveauValide(niveau))
        FNiveauSecurite = niveau;
    }
  }
  FMoteur.SetBlocsIpBlacklistage(EnBlocs(plages));
}

void TStockageParametresSecurite::Ecrire() {
  TNoeudXml ancien;
  bool modele = false;
  int32_t version = 0;
  // The older node is removed so that the two forms do not stay side by side in the file. One
  // flagged as modele is left in place.
  if (FPersistance->AtteindreNoeud(kNoeudAncien, ancien, modele, version) && ancien && !modele)
    TXMLUtils::SupprimerNoeud(ancien);
  const TNoeudXml noeud = FPersistance->AjouterNoeud(kNoeud, kVersion, true);
  if (noeud) {
    const TypeReglagesBlackListage& r = FMoteur.Reglages();
    TXMLUtils::AjouterNoeudInt(noeud, u"NiveauSecurite", FNiveauSecurite);
    TXMLUtils::AjouterNoeudBool(noeud, u"FiltrageDesApplications", r.FiltrageDesApplications);
    TXMLUtils::AjouterNoeudBool(noeud, u"GererParInterdiction", r.GererParInterdiction);
    TXMLUtils::AjouterNoeudCard(noeud, u"InterdictionApplication",
                                r.InterdictionApplication.FValeur);
    TXMLUtils::AjouterNoeudBool(noeud, u"ModePasDeBlacklistage", r.ModePasDeBlacklistage);
    TXMLUtils::AjouterNoeudBool(noeud, u"ActiverModeMachine", r.ModeBlackListageMachine);
    TNoeudXml adresses = TXMLUtils::AjouterNoeudFils(noeud, u"AdressesIPBlacklistage");
    const auto noms = TypeInfoDe<TypeParametreSecuriteClientServeur>().NomsValeurs;
    const TypeBlocsIpBlacklistage& blocs = FMoteur.GetBlocsIpBlacklistage();
    // The engine holds blocks, so ranges are rebuilt from them. Both ends are always written, even
    // for a single address.
    for (size_t genre = 0; genre < kNombreGenres; ++genre)
      for (const TypePlageIp& plage : BlocsEnPlagesIp(blocs[genre])) {
        TNoeudXml ip = TXMLUtils::AjouterNoeudFils(adresses, u"IP");
        TXMLUtils::AffecterAttribut(ip, u"genre", noms[genre]);
        TXMLUtils::AffecterAttribut(ip, u"debut", AdresseIpEnTexte(plage.Debut, fiCompresse));
        TXMLUtils::AffecterAttribut(ip, u"fin", AdresseIpEnTexte(plage.Fin, fiCompresse));
      }
  }
  // Runs even when no node could be added, so the removal above still reaches the file.
  FPersistance->EcrireFichier();
}
