#include "CommunProduits/Affichage/Controles/EditionTelephone.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "CommunProduits/Base/Format.h"

namespace {

int32_t CompterChiffres(StringView ATexte) {
  return static_cast<int32_t>(std::count_if(ATexte.begin(), ATexte.end(), EstChiffre));
}

// Where the caret goes after ANombre digits of ATexte.
int32_t PositionApresChiffres(StringView ATexte, int32_t ANombre) {
  int32_t vus = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (vus == ANombre) return static_cast<int32_t>(i);
    if (EstChiffre(ATexte[i])) ++vus;
  }
  return static_cast<int32_t>(ATexte.size());
}

}  // namespace

TKzNumTelephoneEdit::TKzNumTelephoneEdit(TCleComposant ACle, TComponent* AOwner)
    : TKzCustomEdit(ACle, AOwner) {
  AutoSelect = true;
  DefinirMasque(u"!99 99 99 99 99 99;0;\u2013");
}

void TKzNumTelephoneEdit::DefinirMasque(StringView AMasque) {
  FMasque = String(AMasque);
  const size_t fin = FMasque.find(u';');
  FModele = FMasque.substr(0, fin);
  std::erase(FModele, u'!');
  const int32_t chiffres = CompterChiffres(FModele);
  FMaximumChiffres = FModele.empty() ? 12 : chiffres > 0 ? chiffres : FMaximumChiffres;
}

// The digits laid into the pattern from its right end; digits beyond the maximum follow as they
// are.
String TKzNumTelephoneEdit::Formater(StringView ATexte) const {
  String chiffres;
  for (const char16_t c : ATexte)
    if (EstChiffre(c)) chiffres += c;
  const size_t dansModele = std::min<size_t>(chiffres.size(), FMaximumChiffres);
  String resultat;
  size_t modele = FModele.size();
  for (size_t i = dansModele; i-- > 0;) {
    while (modele > 0) {
      const char16_t m = FModele[--modele];
      if (EstChiffre(m)) break;
      resultat.insert(resultat.begin(), m);
    }
    resultat.insert(resultat.begin(), chiffres[i]);
  }
  // Separators left of the first digit are not wanted.
  resultat.erase(0, std::min(resultat.size(), resultat.find_first_of(u"0123456789")));
  return resultat + chiffres.substr(dansModele);
}

void TKzNumTelephoneEdit::Ecrire(StringView ATexte) {
  const bool avant = std::exchange(FNormalisation, true);
  SetText(ATexte);
  FNormalisation = avant;
}

void TKzNumTelephoneEdit::Change() {
  if (!FNormalisation) {
    const String texte = GetText();
    const int32_t curseur = GetSelStart();
    const bool aLaFin = curseur >= static_cast<int32_t>(texte.size());
    const int32_t chiffresAvant = CompterChiffres(StringView(texte).substr(0, curseur));
    const String formate = Formater(texte);
    if (formate != texte) {
      Ecrire(formate);
      SetSelStart(aLaFin ? static_cast<int32_t>(formate.size())
                         : PositionApresChiffres(formate, chiffresAvant));
    }
  }
  TKzCustomEdit::Change();
}

void TKzNumTelephoneEdit::KeyPress(char16_t& AKey) {
  if (AKey == VK_BACK || AKey == 0x7F) return TKzCustomEdit::KeyPress(AKey);
  TKzCustomEdit::KeyPress(AKey);
  if (GetReadOnly() || AKey == 0) return;
  TInputErrors erreurs = 0;
  const bool ponctuation = AKey < 0x20 || AKey == u' ' || AKey == 0x00AD ||
                           (AKey < 0x80 && std::ispunct(static_cast<unsigned char>(AKey)));
  if (EstChiffre(AKey)) {
    String texte = GetText();
    const int32_t debut = std::min<int32_t>(GetSelStart(), static_cast<int32_t>(texte.size()));
    texte.erase(debut, GetSelLength());
    if (CompterChiffres(texte) < FMaximumChiffres) {
      const int32_t chiffresAvant = CompterChiffres(StringView(texte).substr(0, debut)) + 1;
      texte.insert(texte.begin() + debut, AKey);
      const String formate = Formater(texte);
      Ecrire(formate);
      SetSelStart(PositionApresChiffres(formate, chiffresAvant));
      TKzCustomEdit::Change();
    } else {
      erreurs |= Erreur(ieLimitLength);
    }
  } else if (!ponctuation) {
    erreurs |= Erreur(ieBadChar);
  }
  // A separator typed goes in and the formatting removes it.
  if (!ponctuation || EstChiffre(AKey)) AKey = 0;
  SignalerErreursSaisie(erreurs);
}

void TKzNumTelephoneEdit::SignalerErreursSaisie(TInputErrors AErreurs) {
  String texte;
  if (AErreurs & Erreur(ieBadChar)) texte += TexteErreurCaractere() + u"\r\n";
  if (AErreurs & Erreur(ieLimitLength)) texte += TexteErreurLongueur();
  AfficherInfo(texte);
}

String TKzNumTelephoneEdit::TexteErreurCaractere() {
  return u"Caractère non autorisé pour la saisie d'un numéro de téléphone";
}

String TKzNumTelephoneEdit::TexteErreurLongueur() {
  return Format(u"Nombre maximal de chiffres saisissables est de %d pour un numéro de téléphone",
                {FMaximumChiffres});
}

TKzIndiceTelephoniqueEdit::TKzIndiceTelephoniqueEdit(TCleComposant ACle, TComponent* AOwner)
    : TKzNumTelephoneEdit(ACle, AOwner) {
  DefinirMasque(u"999");
}

String TKzIndiceTelephoniqueEdit::TexteErreurCaractere() {
  return u"Caractère non autorisé pour la saisie d'un indice téléphonique";
}

String TKzIndiceTelephoniqueEdit::TexteErreurLongueur() {
  return Format(u"Nombre maximal de chiffres saisissables est de %d pour un indice téléphonique",
                {MaximumChiffres()});
}
