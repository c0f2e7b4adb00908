#include "CommunProduits/Objets/Texte/Normalisation.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <climits>

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

constexpr uint32_t kErreurGenerale = 31;             // ERROR_GEN_FAILURE
constexpr uint32_t kErreurDrapeauxInvalides = 1004;  // ERROR_INVALID_FLAGS

void VerifierStatut(UErrorCode AStatut) {
  if (U_SUCCESS(AStatut)) return;
  RaiserErreurSysteme(u"FoldString", AStatut == U_MEMORY_ALLOCATION_ERROR
                                         ? CodesErreur::MemoireInsuffisante
                                         : kErreurGenerale);
}

String Normaliser(StringView ATexte, bool ADecomposer) {
  UErrorCode statut = U_ZERO_ERROR;
  const icu::Normalizer2* normaliseur = ADecomposer ? icu::Normalizer2::getNFDInstance(statut)
                                                    : icu::Normalizer2::getNFCInstance(statut);
  VerifierStatut(statut);
  const icu::UnicodeString source(false, ATexte.data(), static_cast<int32_t>(ATexte.size()));
  const icu::UnicodeString resultat = normaliseur->normalize(source, statut);
  VerifierStatut(statut);
  return String(resultat.getBuffer(), resultat.length());
}

// The ligatures and digraphs of Latin script: those with no Unicode decomposition (æ, œ, ß), and
// those whose compatibility decomposition is plain letters (ĳ, ǆ, ǉ, ǌ, ǳ, ﬀ to ﬆ).
struct Ligature {
  char16_t Caractere;
  const char16_t* Lettres;
};

constexpr Ligature kLigatures[] = {
    {u'\u00C6', u"AE"},      {u'\u00DF', u"ss"},      {u'\u00E6', u"ae"},  {u'\u0132', u"IJ"},
    {u'\u0133', u"ij"},      {u'\u0152', u"OE"},      {u'\u0153', u"oe"},  {u'\u01C4', u"D\u017D"},
    {u'\u01C5', u"D\u017E"}, {u'\u01C6', u"d\u017E"}, {u'\u01C7', u"LJ"},  {u'\u01C8', u"Lj"},
    {u'\u01C9', u"lj"},      {u'\u01CA', u"NJ"},      {u'\u01CB', u"Nj"},  {u'\u01CC', u"nj"},
    {u'\u01F1', u"DZ"},      {u'\u01F2', u"Dz"},      {u'\u01F3', u"dz"},  {u'\uFB00', u"ff"},
    {u'\uFB01', u"fi"},      {u'\uFB02', u"fl"},      {u'\uFB03', u"ffi"}, {u'\uFB04', u"ffl"},
    {u'\uFB05', u"\u017Ft"}, {u'\uFB06', u"st"},
};

String DevelopperTableLigatures(StringView ATexte) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    const Ligature* trouvee = nullptr;
    for (const Ligature& l : kLigatures) {
      if (l.Caractere == c) {
        trouvee = &l;
        break;
      }
    }
    if (trouvee != nullptr)
      resultat += trouvee->Lettres;
    else
      resultat.push_back(c);
  }
  return resultat;
}

}  // namespace

String PlierChaine(StringView ATexte, uint32_t AFlags) {
  if (ATexte.size() > INT_MAX) RaiserErreurSysteme(u"FoldString", CodesErreur::ParametreIncorrect);
  switch (AFlags) {
    case MAP_COMPOSITE:
      return ATexte.empty() ? String() : Normaliser(ATexte, true);
    case MAP_PRECOMPOSED:
      return ATexte.empty() ? String() : Normaliser(ATexte, false);
    case MAP_EXPAND_LIGATURES:
      return DevelopperTableLigatures(ATexte);
    default:
      RaiserErreurSysteme(u"FoldString", kErreurDrapeauxInvalides);
  }
}

String SupprimerAccents(StringView ATexte) {
  String decompose = PlierChaine(ATexte, MAP_COMPOSITE);
  std::erase_if(decompose, [](char16_t c) { return c >= 0x0300 && c <= 0x036F; });
  return PlierChaine(decompose, MAP_PRECOMPOSED);
}

String DevelopperLigatures(StringView ATexte) { return PlierChaine(ATexte, MAP_EXPAND_LIGATURES); }

String NormaliserITurc(StringView ATexte) {
  String resultat(ATexte);
  for (char16_t& c : resultat) {
    if (c == u'\u0131')
      c = u'i';
    else if (c == u'\u0130')
      c = u'I';
  }
  return resultat;
}

String NormaliserPourComparaison(StringView ATexte, TCompareOptions AOptions, bool AReglesTurques) {
  String resultat(ATexte);
  if (!AOptions.EstVide() && AReglesTurques) resultat = NormaliserITurc(resultat);
  if (AOptions.Contient(coIgnoreNonSpace)) resultat = SupprimerAccents(resultat);
  if (AOptions.Contient(coIgnoreCase)) resultat = MinusculesInvariantes(resultat);
  return resultat;
}
