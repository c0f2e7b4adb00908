/*
 * Renders journal entries as JSON by appending to one string that is passed down through objects,
 * arrays and values, which call each other for nested content. The key and the copy travel along,
 * because a string is anonymised only when it is written, according to both. Numbers, Booleans and
 * ready-made JSON skip that step.
 */
#include "relay/journaux/JournalJson.h"

#include <charconv>

#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Base/ParametresRegionaux.h"

namespace {

// Most lines fit: one allocation each.
constexpr size_t kTailleLigneReservee = 256;

// 24 characters suffice: the longest value, -9223372036854775808, takes 20, so to_chars cannot run
// out of room.
void AjouterEntier(String& ATexte, int64_t AValeur) {
  char chiffres[24];
  const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, AValeur).ptr;
  ATexte.append(chiffres, fin);
}

}  // namespace

void EchapperChaineJson(String& ATexte, StringView AValeur) {
  // Runs without anything to escape go in whole.
  size_t debut = 0;
  // A single pass, so an added backslash is never escaped again. For a"b, the quote at 1 appends a
  // and then \", debut becomes 2, and the last append adds b.
  for (size_t i = 0; i < AValeur.size(); ++i) {
    StringView echappement;
    switch (AValeur[i]) {
      case u'\\':
        echappement = u"\\\\";
        break;
      case u'\r':
        echappement = u"\\r";
        break;
      case u'\n':
        echappement = u"\\n";
        break;
      case u'"':
        echappement = u"\\\"";
        break;
      default:
        continue;
    }
    ATexte.append(AValeur.substr(debut, i - debut)).append(echappement);
    debut = i + 1;
  }
  ATexte.append(AValeur.substr(debut));
}

TJournalJson::TJournalJson(StringView ANom, StringView AChemin, TypePeriodicite APeriodicite)
    : TJournal(ANom, AChemin, APeriodicite) {
  // Called here because virtual calls made while TJournal's constructor runs would not reach this
  // class's overrides.
  Initialiser();
}

String TJournalJson::GetTracePremiereLigne() {
  String ligne = u"{\"event\":\"NouveauFichierLog\",\"level\":\"information\",\"version\":\"" +
                 GetVersion() + u"\",\"format\":";
  AjouterEntier(ligne, GetFormat());
  return ligne + u"}";
}

String TJournalJson::Formater(const TypeLigneJournal& ALigne, TypeCopieJournal ACopie) {
  String texte;
  texte.reserve(kTailleLigneReservee);
  texte += u"{\"timestamp\":";
  // This member, the event and the level also go through the anonymiser, under their own names as
  // keys, on a copy that asks for it.
  AjouterChaine(texte, u"timestamp", ALigne.Horodatage, ACopie);
  if (!ALigne.Evenement.empty()) {
    texte += u",\"event\":";
    AjouterChaine(texte, u"event", ALigne.Evenement, ACopie);
  }
  texte += u",\"level\":";
  AjouterChaine(texte, u"level", NomNiveau(ALigne.Niveau), ACopie);
  if (ALigne.Champs && ALigne.Champs->GetCount() > 0) {
    texte += u",\"fields\":";
    AjouterObjet(texte, *ALigne.Champs, ACopie);
  }
  // The pointer alone decides for both members: an empty version or a format of 0 is still
  // written.
  if (ALigne.Version) {
    texte += u",\"version\":";
    AjouterChaine(texte, u"version", *ALigne.Version, ACopie);
    texte += u",\"format\":";
    AjouterEntier(texte, ALigne.Format);
  }
  texte += u'}';
  return texte;
}

String TJournalJson::FormaterObjet(IJournalObject& AObjet, TypeCopieJournal ACopie) {
  String texte;
  AjouterObjet(texte, AObjet, ACopie);
  return texte;
}

// ACle is not written; it is the key under which the array's own strings are anonymised.
String TJournalJson::FormaterTableau(StringView ACle, TEntreeJournalArray& ATableau,
                                     TypeCopieJournal ACopie) {
  String texte;
  AjouterTableau(texte, ACle, ATableau, ACopie);
  return texte;
}

void TJournalJson::AjouterObjet(String& ATexte, IJournalObject& AObjet, TypeCopieJournal ACopie) {
  ATexte += u'{';
  for (int32_t i = 0; i < AObjet.GetCount(); ++i) {
    const TEntreeJournalObjectPair& paire = *AObjet.GetItem(i);
    if (i > 0) ATexte += u',';
    ATexte += u'"';
    // Keys are escaped but not anonymised.
    EchapperChaineJson(ATexte, paire.Key);
    ATexte += u"\":";
    AjouterValeur(ATexte, paire.Key, paire.Value.get(), ACopie);
  }
  ATexte += u'}';
}

void TJournalJson::AjouterTableau(String& ATexte, StringView ACle, TEntreeJournalArray& ATableau,
                                  TypeCopieJournal ACopie) {
  ATexte += u'[';
  for (int32_t i = 0; i < ATableau.GetCount(); ++i) {
    if (i > 0) ATexte += u',';
    AjouterValeur(ATexte, ACle, ATableau.GetItem(i), ACopie);
  }
  ATexte += u']';
}

void TJournalJson::AjouterChaine(String& ATexte, StringView ACle, StringView AValeur,
                                 TypeCopieJournal ACopie) {
  ATexte += u'"';
  // Anonymise first, then escape: the replacement text may itself hold quotes or line ends.
  if (EstAnonymisee(ACopie))
    EchapperChaineJson(ATexte, AnonymiserValeur(ACle, AValeur, ACopie));
  else
    EchapperChaineJson(ATexte, AValeur);
  ATexte += u'"';
}

void TJournalJson::AjouterValeur(String& ATexte, StringView ACle, IEntreeJournal* AValeur,
                                 TypeCopieJournal ACopie) {
  // Each kind is made by one class (Journal.h), which the kind names.
  switch (AValeur ? AValeur->GetGenre() : TypeGenreEntreeJournal(0xFF)) {
    case geBooleen:
      // Written as numbers, not as JSON's true and false: -1 for true, 0 for false.
      ATexte += static_cast<TEntreeJournalValue<bool>*>(AValeur)->Valeur() ? u"-1" : u"0";
      return;
    case geEntier:
      AjouterEntier(ATexte, static_cast<TEntreeJournalValue<int32_t>*>(AValeur)->Valeur());
      return;
    case geReel:
      // Invariant settings keep the machine's regional decimal separator out of the JSON.
      ATexte += FloatToStr(static_cast<TEntreeJournalValue<double>*>(AValeur)->Valeur(),
                           TParametresRegionaux::Invariants());
      return;
    case geChaine:
      AjouterChaine(ATexte, ACle, static_cast<TEntreeJournalValue<String>*>(AValeur)->Valeur(),
                    ACopie);
      return;
    case geJson:
      // Neither escaped nor anonymised: the text must already be a complete JSON value without
      // line ends.
      ATexte += static_cast<TEntreeJournalValue<String>*>(AValeur)->Valeur();
      return;
    case geObjet:
      AjouterObjet(ATexte, *static_cast<IJournalObject*>(AValeur), ACopie);
      return;
    case geTableau:
      AjouterTableau(ATexte, ACle, *static_cast<TEntreeJournalArray*>(AValeur), ACopie);
      return;
    default:
      // A null value arrives here through 0xFF, which matches no kind, and gives the quoted text
      // "null", not JSON's null.
      ATexte += u"\"null\"";
  }
}
