/*
 * Decides whether an entry name matches a wildcard mask or one mask of a list separated by
 * semicolons. A list is split and trimmed, then each mask gets uniform separators and loses its
 * drive or share. Folder and file parts are compared separately in upper case, both through
 * CorrespondJoker.
 */
#include "CommunProduits/Bureautique/Zip/MasquesZip.h"

#include <algorithm>

#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

String AvecAntislash(StringView ATexte) {
  String texte(ATexte);
  std::replace(texte.begin(), texte.end(), u'/', u'\\');
  return texte;
}

// Folder part (without its last "\") and file part.
std::pair<StringView, StringView> Decomposer(StringView AChemin) {
  // "a\b\c.txt" gives "a\b" and "c.txt". Both views point into the argument, which must outlive
  // them.
  const size_t barre = AChemin.rfind(u'\\');
  if (barre == StringView::npos) return {StringView(), AChemin};
  return {AChemin.substr(0, barre), AChemin.substr(barre + 1)};
}

// The mask without its drive or UNC part.
StringView SansLecteur(StringView AMasque) {
  // A share is cut after its fourth "\": "\\srv\part\doc\*.txt" leaves "doc\*.txt". With fewer
  // than four, the mask becomes empty.
  if (AMasque.find(u"\\\\") != StringView::npos) {
    size_t position = StringView::npos;
    for (int n = 0, i = 0; n < 4 && static_cast<size_t>(i) < AMasque.size(); ++i)
      if (AMasque[static_cast<size_t>(i)] == u'\\' && ++n == 4) position = static_cast<size_t>(i);
    return position == StringView::npos ? StringView() : AMasque.substr(position + 1);
  }
  if (const size_t deuxPoints = AMasque.find(u':'); deuxPoints != StringView::npos) {
    StringView reste = AMasque.substr(deuxPoints + 1);
    if (!reste.empty() && reste[0] == u'\\') reste.remove_prefix(1);
    return reste;
  }
  return AMasque;
}

bool EstBlanc(char16_t c) { return c <= u' '; }

}  // namespace

bool CorrespondJoker(StringView ATexte, StringView AMasque) {
  if (ATexte.empty()) return AMasque.empty();
  // A shortcut that also changes the answer: "*.*" accepts a name without a dot, which the loop
  // would refuse.
  if (AMasque == u"*.*" || AMasque == u"*") return true;
  size_t t = 0, m = 0;
  size_t etoile = StringView::npos, reprise = 0;
  while (t < ATexte.size()) {
    if (m < AMasque.size() && AMasque[m] != u'*' &&
        (AMasque[m] == u'?' || AMasque[m] == ATexte[t])) {
      ++t;
      ++m;
    } else if (m < AMasque.size() && AMasque[m] == u'*') {
      // Retrying from the last "*" alone is enough: an earlier one could only absorb less.
      etoile = m++;
      reprise = t;
    } else if (etoile != StringView::npos) {
      // Lets the last "*" absorb one more character and tries again. For "abab" against "*ab",
      // reprise goes from 0 to 1, then 2, where "ab" reaches the end of the text.
      m = etoile + 1;
      t = ++reprise;
    } else {
      return false;
    }
  }
  while (m < AMasque.size() && AMasque[m] == u'*') ++m;
  return m == AMasque.size();
}

bool CorrespondCheminJoker(StringView ANom, StringView AMasque) {
  const String nom = MajusculesInvariantes(ANom);
  const String masque = MajusculesInvariantes(AMasque);
  const auto [dossierNom, fichierNom] = Decomposer(nom);
  const auto [dossierMasque, fichierMasque] = Decomposer(masque);
  // A mask without a folder accepts the file in any folder: "*.txt" takes "a\b\x.txt". "a\*.txt"
  // refuses it, since "a" does not match "a\b".
  if (!dossierMasque.empty() && !CorrespondJoker(dossierNom, dossierMasque)) return false;
  return CorrespondJoker(fichierNom, fichierMasque);
}

bool CorrespondAuMasque(StringView ANomEntree, bool AEstDossier, StringView AMasque) {
  const String masque = AvecAntislash(AMasque);
  String nom = AvecAntislash(ANomEntree);
  // Without this, "doc\" would have an empty file part and the mask "doc" would miss the folder.
  if (AEstDossier && !nom.empty() && nom.back() == u'\\') nom.pop_back();
  return CorrespondCheminJoker(nom, SansLecteur(masque));
}

bool CorrespondAuxMasques(StringView ANomEntree, bool AEstDossier, StringView AMasques) {
  if (AMasques.empty()) return false;
  // The <= also examines an empty part after a final ";". An empty mask matches just a name whose
  // file part is empty.
  for (size_t debut = 0; debut <= AMasques.size();) {
    size_t fin = AMasques.find(u';', debut);
    if (fin == StringView::npos) fin = AMasques.size();
    StringView partie = AMasques.substr(debut, fin - debut);
    while (!partie.empty() && EstBlanc(partie.front())) partie.remove_prefix(1);
    while (!partie.empty() && EstBlanc(partie.back())) partie.remove_suffix(1);
    if (CorrespondAuMasque(ANomEntree, AEstDossier, partie)) return true;
    debut = fin + 1;
  }
  return false;
}
