#include "CommunProduits/Objets/Texte/ListeChaines.h"

#include <algorithm>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

namespace {

constexpr char16_t kFinLigne[] = u"\r\n";

// Up to the space, the characters that separate when the delimiter is not strict.
bool EstBlanc(char16_t C) { return C >= 1 && C <= u' '; }

}  // namespace

int32_t TStrings::AddObject(StringView AChaine, TObject* AObjet) {
  const int32_t index = GetCount();
  InsertObject(index, AChaine, AObjet);
  return index;
}

int TStrings::CompareStrings(StringView A, StringView B) const {
  int resultat = 0;
  ComparerChainesSansCasse(A, B, resultat);
  return resultat;
}

int32_t TStrings::IndexOf(StringView AChaine) const {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), AChaine) == 0) return i;
  return -1;
}

int32_t TStrings::IndexOfName(StringView ANom) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    const String chaine = Get(i);
    const size_t separateur = chaine.find(NameValueSeparator);
    if (separateur != String::npos && CompareStrings(StringView(chaine).substr(0, separateur), ANom) == 0)
      return i;
  }
  return -1;
}

int32_t TStrings::IndexOfObject(const TObject* AObjet) const {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (GetObject(i) == AObjet) return i;
  return -1;
}

String TStrings::GetName(int32_t AIndex) const {
  const String chaine = Get(AIndex);
  const size_t separateur = chaine.find(NameValueSeparator);
  return separateur == String::npos ? String() : chaine.substr(0, separateur);
}

String TStrings::GetValueFromIndex(int32_t AIndex) const {
  const String chaine = Get(AIndex);
  const size_t separateur = chaine.find(NameValueSeparator);
  return separateur == String::npos ? String() : chaine.substr(separateur + 1);
}

String TStrings::GetValue(StringView ANom) const {
  const int32_t index = IndexOfName(ANom);
  return index < 0 ? String() : GetValueFromIndex(index);
}

void TStrings::SetValue(StringView ANom, StringView AValeur) {
  const int32_t index = IndexOfName(ANom);
  if (AValeur.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  String paire(ANom);
  paire += NameValueSeparator;
  paire += AValeur;
  if (index < 0)
    Add(paire);
  else
    Put(index, paire);
}

String TStrings::GetText() const {
  String texte;
  for (int32_t i = 0; i < GetCount(); ++i) texte += Get(i) + kFinLigne;
  return texte;
}

void TStrings::SetText(StringView ATexte) {
  BeginUpdate();
  try {
    Clear();
    size_t debut = 0;
    while (debut < ATexte.size()) {
      size_t fin = debut;
      while (fin < ATexte.size() && ATexte[fin] != u'\r' && ATexte[fin] != u'\n') ++fin;
      Add(ATexte.substr(debut, fin - debut));
      if (fin < ATexte.size() && ATexte[fin] == u'\r') ++fin;
      if (fin < ATexte.size() && ATexte[fin] == u'\n') ++fin;
      debut = fin;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

String TStrings::GetDelimitedText() const {
  if (GetCount() == 1 && Get(0).empty()) return String(2, QuoteChar);
  String texte;
  for (int32_t i = 0; i < GetCount(); ++i) {
    const String chaine = Get(i);
    const bool citer = std::any_of(chaine.begin(), chaine.end(), [this](char16_t C) {
      return C == QuoteChar || C == Delimiter || (!StrictDelimiter && C <= u' ');
    });
    if (i > 0) texte += Delimiter;
    if (!citer) {
      texte += chaine;
      continue;
    }
    texte += QuoteChar;
    for (const char16_t c : chaine) {
      texte += c;
      if (c == QuoteChar) texte += c;
    }
    texte += QuoteChar;
  }
  return texte;
}

void TStrings::SetDelimitedText(StringView ATexte) {
  BeginUpdate();
  try {
    Clear();
    const size_t taille = ATexte.size();
    size_t p = 0;
    const auto sauterBlancs = [&] {
      if (!StrictDelimiter)
        while (p < taille && EstBlanc(ATexte[p])) ++p;
    };
    sauterBlancs();
    while (p < taille) {
      String chaine;
      if (ATexte[p] == QuoteChar) {
        // Quoted: doubled quotes stand for one; an unclosed quote runs to the end.
        for (++p; p < taille; ++p) {
          if (ATexte[p] == QuoteChar) {
            if (p + 1 < taille && ATexte[p + 1] == QuoteChar) {
              chaine += QuoteChar;
              ++p;
              continue;
            }
            ++p;
            break;
          }
          chaine += ATexte[p];
        }
      } else {
        const size_t debut = p;
        while (p < taille && ATexte[p] != Delimiter && (StrictDelimiter || !EstBlanc(ATexte[p])) &&
               ATexte[p] != 0)
          ++p;
        chaine = String(ATexte.substr(debut, p - debut));
      }
      Add(chaine);
      sauterBlancs();
      if (p < taille && ATexte[p] == Delimiter) {
        if (p + 1 == taille) Add(u"");
        ++p;
        sauterBlancs();
      } else if (p < taille && ATexte[p] == 0) {
        break;
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

String TStrings::GetCommaText() const {
  TStrings& moi = const_cast<TStrings&>(*this);
  const char16_t delimiteur = Delimiter, guillemet = QuoteChar;
  const bool strict = StrictDelimiter;
  moi.Delimiter = u',';
  moi.QuoteChar = u'"';
  moi.StrictDelimiter = false;
  const String texte = GetDelimitedText();
  moi.Delimiter = delimiteur;
  moi.QuoteChar = guillemet;
  moi.StrictDelimiter = strict;
  return texte;
}

void TStrings::SetCommaText(StringView ATexte) {
  const char16_t delimiteur = Delimiter, guillemet = QuoteChar;
  const bool strict = StrictDelimiter;
  Delimiter = u',';
  QuoteChar = u'"';
  StrictDelimiter = false;
  try {
    SetDelimitedText(ATexte);
  } catch (...) {
    Delimiter = delimiteur;
    QuoteChar = guillemet;
    StrictDelimiter = strict;
    throw;
  }
  Delimiter = delimiteur;
  QuoteChar = guillemet;
  StrictDelimiter = strict;
}

void TStrings::BeginUpdate() {
  Changing();
  ++FMiseAJour;
}

void TStrings::EndUpdate() {
  if (--FMiseAJour == 0) Changed();
}

void TStrings::Changing() {
  if (FMiseAJour == 0 && OnChanging) OnChanging(this);
}

void TStrings::Changed() {
  if (FMiseAJour == 0 && OnChange) OnChange(this);
}

void TStrings::ErreurIndex(int32_t AIndex) {
  throw EListError(Format(u"Index de liste hors limites (%d)", {AIndex}));
}

void TStringList::VerifierIndex(int32_t AIndex, int32_t AMax) const {
  if (AIndex < 0 || AIndex > AMax) ErreurIndex(AIndex);
}

String TStringList::Get(int32_t AIndex) const {
  VerifierIndex(AIndex, GetCount() - 1);
  return FElements[AIndex].Chaine;
}

void TStringList::Put(int32_t AIndex, StringView AChaine) {
  if (FSorted) throw EListError(u"Opération non autorisée sur une liste triée");
  VerifierIndex(AIndex, GetCount() - 1);
  Changing();
  FElements[AIndex].Chaine = String(AChaine);
  Changed();
}

TObject* TStringList::GetObject(int32_t AIndex) const {
  VerifierIndex(AIndex, GetCount() - 1);
  return FElements[AIndex].Objet;
}

void TStringList::PutObject(int32_t AIndex, TObject* AObjet) {
  VerifierIndex(AIndex, GetCount() - 1);
  Changing();
  FElements[AIndex].Objet = AObjet;
  Changed();
}

void TStringList::InsertObject(int32_t AIndex, StringView AChaine, TObject* AObjet) {
  if (FSorted) throw EListError(u"Opération non autorisée sur une liste triée");
  VerifierIndex(AIndex, GetCount());
  Inserer(AIndex, AChaine, AObjet);
}

void TStringList::Inserer(int32_t AIndex, StringView AChaine, TObject* AObjet) {
  Changing();
  FElements.insert(FElements.begin() + AIndex, TElement{String(AChaine), AObjet});
  Changed();
}

void TStringList::Delete(int32_t AIndex) {
  VerifierIndex(AIndex, GetCount() - 1);
  Changing();
  FElements.erase(FElements.begin() + AIndex);
  Changed();
}

void TStringList::Clear() {
  if (FElements.empty()) return;
  Changing();
  FElements.clear();
  Changed();
}

int32_t TStringList::AddObject(StringView AChaine, TObject* AObjet) {
  if (!FSorted) return TStrings::AddObject(AChaine, AObjet);
  int32_t index;
  if (Find(AChaine, index)) {
    if (Duplicates == dupIgnore) return index;
    if (Duplicates == dupError) throw EListError(u"Doublons non autorisés");
  }
  Inserer(index, AChaine, AObjet);
  return index;
}

int32_t TStringList::IndexOf(StringView AChaine) const {
  if (!FSorted) return TStrings::IndexOf(AChaine);
  int32_t index;
  return Find(AChaine, index) ? index : -1;
}

int TStringList::CompareStrings(StringView A, StringView B) const {
  int resultat = 0;
  if (FCaseSensitive)
    ComparerChaines(A, B, resultat);
  else
    ComparerChainesSansCasse(A, B, resultat);
  return resultat;
}

bool TStringList::Find(StringView AChaine, int32_t& AIndex) const {
  // Binary search for the first string not below AChaine.
  int32_t bas = 0, haut = GetCount() - 1;
  bool trouve = false;
  while (bas <= haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const int comparaison = CompareStrings(FElements[milieu].Chaine, AChaine);
    if (comparaison < 0) {
      bas = milieu + 1;
    } else {
      haut = milieu - 1;
      if (comparaison == 0) trouve = true;
    }
  }
  AIndex = bas;
  return trouve;
}

void TStringList::SetSorted(bool ASorted) {
  if (ASorted && !FSorted) {
    FSorted = true;
    Sort();
  }
  FSorted = ASorted;
}

void TStringList::SetCaseSensitive(bool ACaseSensitive) {
  FCaseSensitive = ACaseSensitive;
  if (FSorted) Sort();
}

void TStringList::Sort() {
  Changing();
  std::stable_sort(FElements.begin(), FElements.end(), [this](const TElement& A, const TElement& B) {
    return CompareStrings(A.Chaine, B.Chaine) < 0;
  });
  Changed();
}
