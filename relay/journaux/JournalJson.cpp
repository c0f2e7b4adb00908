#include "relay/journaux/JournalJson.h"

#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Base/ParametresRegionaux.h"

namespace {

void AjouterEntier(String& ATexte, int64_t AValeur) {
  const std::string chiffres = std::to_string(AValeur);
  ATexte.append(chiffres.begin(), chiffres.end());
}

// Drops the separator after the last member, as an empty container keeps its opening.
void Fermer(String& ATexte, char16_t AFermeture) {
  if (ATexte.size() > 1) ATexte.pop_back();
  ATexte += AFermeture;
}

}  // namespace

void EchapperChaineJson(String& ATexte, StringView AValeur) {
  for (const char16_t caractere : AValeur) {
    switch (caractere) {
      case u'\\':
        ATexte += u"\\\\";
        break;
      case u'\r':
        ATexte += u"\\r";
        break;
      case u'\n':
        ATexte += u"\\n";
        break;
      case u'"':
        ATexte += u"\\\"";
        break;
      default:
        ATexte += caractere;
    }
  }
}

TJournalJson::TJournalJson(StringView ANom, StringView AChemin, TypePeriodicite APeriodicite)
    : TJournal(ANom, AChemin, APeriodicite) {
  Initialiser();
}

String TJournalJson::GetTracePremiereLigne() {
  String ligne = u"{\"event\":\"NouveauFichierLog\",\"level\":\"information\",\"version\":\"" +
                 GetVersion() + u"\",\"format\":";
  AjouterEntier(ligne, GetFormat());
  return ligne + u"}";
}

String TJournalJson::FormaterObjet(IJournalObject& AObjet, TypeCopieJournal ACopie) {
  String texte = u"{";
  for (int32_t i = 0; i < AObjet.GetCount(); ++i) {
    const TEntreeJournalObjectPair& paire = *AObjet.GetItem(i);
    texte += u'"';
    EchapperChaineJson(texte, paire.Key);
    texte += u"\":";
    AjouterValeur(texte, paire.Key, paire.Value.get(), ACopie);
    texte += u',';
  }
  Fermer(texte, u'}');
  return texte;
}

String TJournalJson::FormaterTableau(StringView ACle, TEntreeJournalArray& ATableau,
                                     TypeCopieJournal ACopie) {
  String texte = u"[";
  for (int32_t i = 0; i < ATableau.GetCount(); ++i) {
    AjouterValeur(texte, ACle, ATableau.GetItem(i), ACopie);
    texte += u',';
  }
  Fermer(texte, u']');
  return texte;
}

void TJournalJson::AjouterValeur(String& ATexte, StringView ACle, IEntreeJournal* AValeur,
                                 TypeCopieJournal ACopie) {
  // Each kind is made by one class (Journal.h), which the kind names.
  switch (AValeur ? AValeur->GetGenre() : TypeGenreEntreeJournal(0xFF)) {
    case geBooleen:
      ATexte += static_cast<TEntreeJournalValue<bool>*>(AValeur)->Valeur() ? u"-1" : u"0";
      return;
    case geEntier:
      AjouterEntier(ATexte, static_cast<TEntreeJournalValue<int32_t>*>(AValeur)->Valeur());
      return;
    case geReel:
      ATexte += FloatToStr(static_cast<TEntreeJournalValue<double>*>(AValeur)->Valeur(),
                           TParametresRegionaux::Invariants());
      return;
    case geChaine: {
      const String& valeur = static_cast<TEntreeJournalValue<String>*>(AValeur)->Valeur();
      ATexte += u'"';
      if (EstAnonymisee(ACopie))
        EchapperChaineJson(ATexte, AnonymiserValeur(ACle, valeur, ACopie));
      else
        EchapperChaineJson(ATexte, valeur);
      ATexte += u'"';
      return;
    }
    case geJson:
      ATexte += static_cast<TEntreeJournalValue<String>*>(AValeur)->Valeur();
      return;
    case geObjet:
      ATexte += FormaterObjet(*static_cast<IJournalObject*>(AValeur), ACopie);
      return;
    case geTableau:
      ATexte += FormaterTableau(ACle, *static_cast<TEntreeJournalArray*>(AValeur), ACopie);
      return;
    default:
      ATexte += u"\"null\"";
  }
}
