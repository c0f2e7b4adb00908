/*
 * A text journal whose file name follows the local date. Each line gets its prefix and indentation
 * in TracerLigne, then goes to the formatter from the base class, which calls back
 * GetNomFichierCourant to learn which file is due.
 */
#include "CommunProduits/Application/Diagnostics/JournalCommun.h"

#include "CommunProduits/Application/Diagnostics/HorodatageDiagnostics.h"
#include "CommunProduits/Serialisation/Formateur.h"

TJournalHttpPeriodiqueSimple::TJournalHttpPeriodiqueSimple(
    StringView ANom, StringView AModele, bool ALibererAZero, bool AQuotidien, uint8_t AModePrefixe,
    bool ATracesControle, int32_t ATailleMaxMo, bool AIndicateurAdministration,
    StringView ASuffixeControle)
    : TCustomJournal(ANom, AModele, 0, ALibererAZero, false, ATailleMaxMo,
                     AIndicateurAdministration),
      FModePrefixe(AModePrefixe),
      FTracesControle(ATracesControle),
      FQuotidien(AQuotidien),
      FSuffixeControle(ASuffixeControle) {}

String TJournalHttpPeriodiqueSimple::GetNomFichierCourant() {
  constexpr int64_t kMsParJour = 86400000;
  const int64_t heureLocale = UTCMsEnHeureLocale(Horloge().UTCMs());
  const int64_t jour = heureLocale / kMsParJour;
  // FJourChemin starts at -1, which no current day equals, so the first call computes the path. A
  // monthly journal also recomputes it each day and gets the same path until the month changes.
  if (jour != FJourChemin) {
    FChemin = GetCheminFichier(
        FormaterHeureLocale(FQuotidien ? u"yyyy-mm-dd" : u"yyyy-mm", heureLocale));
    FJourChemin = jour;
  }
  return FChemin;
}

void TJournalHttpPeriodiqueSimple::TracerLigne(StringView ATexte) {
  try {
    const String indentation(static_cast<size_t>(FIndentation), u' ');
    String ligne;
    switch (FModePrefixe) {
      case kHorodatageLocal:
        ligne = DateHeureLocale(u"dd/mm/yyyy hh:nn:ss:zzz") + u" : " + indentation;
        break;
      case kHorodatageIso8601:
        ligne = DateHeureLocaleIso8601(Horloge().UTCMs()) + u" : " + indentation;
        break;
      default:
        ligne = indentation;
    }
    ligne += ATexte;
    FormateurCourant().EcrireChaine(ligne);
  } catch (const std::exception&) {
    // Diagnostics never disturb the program: the line is lost.
  }
}

void TJournalHttpPeriodiqueSimple::SetActif(bool AActif) {
  const bool precedent = GetActif();
  TCustomJournal::SetActif(AActif);
  // TracerLigne is called directly because Tracer would drop the "désactivée" line, the journal
  // being inactive by then. Setting the same state again writes nothing.
  if (FTracesControle && precedent != AActif)
    TracerLigne((AActif ? u"Trace activée" : u"Trace désactivée") + FSuffixeControle);
}
