/*
 * Runs a modal-style edit of a duration inside a panel: a temporary field is placed over a
 * rectangle, and a local message loop runs until the input is accepted or given up.
 * SaisirDureeDynamique configures the field, fills it from PremierTexte, then has Valider read the
 * text each time an end of input is signalled. A refused text brings a message and possibly
 * another try. The state of the edit is shared through TSingletonGestionSaisies, so the loop reads
 * it again after each message. The time-of-day functions are the same edit with fixed bounds and
 * options.
 */
#include "CommunProduits/Affichage/Controles/SaisieDuree.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "CommunProduits/Affichage/Controles/CadreSaisieDynamique.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Objets/Durees/Duree.h"
#include "CommunProduits/Objets/Temps/Heures.h"

using enum TypeOptionSaisieDuree;

// A NaN differs even from itself, so it can't be found with ==; PremierTexte asks DureeIndefinie
// instead.
double DureeIndefinieSaisie() { return std::bit_cast<double>(UINT64_C(0xFFF8000000000000)); }

namespace {

// Durations are in days: 0.5 gives 720 minutes.
int32_t Minutes(double ADuree) {
  return static_cast<int32_t>(DureeEnNombreEntier(ADuree, kMinutesParJour));
}

// A step that comes to 0 minutes counts as no step, which keeps the divisions by the step in
// PremierTexte and AfficherErreur away from zero.
bool EnSequence(TypeOptionsSaisieDuree AOptions, double ASequence) {
  return AOptions.Contient(SD_EnSequence) && Minutes(ASequence) != 0;
}

// The order of the tests settles combined options: the indefinite value is caught before any
// conversion, and steps win over hundredths. A duration of 3 hours with a step of 15 minutes is
// shown as 12 steps.
String PremierTexte(double ADuree, double ASequence, TypeOptionsSaisieDuree AOptions) {
  if (AOptions.Contient(SD_AutoriserValeurIndefinie) && DureeIndefinie(ADuree)) return u"";
  if (EnSequence(AOptions, ASequence)) return Format(u"%.2f", {ADuree / ASequence});
  if (AOptions.Contient(SD_EnCentieme))
    return TCustomTime::HeureEnChaine(TCustomTime::MinuteToCentihour(Minutes(ADuree)), true, true,
                                      u"");
  if (AOptions.Contient(SD_TraitementHeure)) return TCustomTime::FormatHeure(ADuree);
  return TCustomTime::MinuteToString(Minutes(ADuree), false);
}

}  // namespace

TChampsSaisieDuree::TChampsSaisieDuree(TCleComposant ACle, TComponent* AOwner)
    : TChampsSaisie(ACle, AOwner) {
  FonctionValidation = &ValidationParEntreeOuTabulation;
  SetTabStop(false);
}

void TChampsSaisieDuree::Configurer(double ADureeMin, double ADureeMax, double ADureeSequence,
                                    TypeOptionsSaisieDuree AOptions) {
  FDureeMin = ADureeMin;
  FDureeMax = ADureeMax;
  FDureeSequence = ADureeSequence;
  FOptions = AOptions;
}

bool TChampsSaisieDuree::VideAutorise() const {
  return FOptions.Contient(SD_AutoriserValeurVide) ||
         FOptions.Contient(SD_AutoriserValeurIndefinie);
}

TSaisieHoraire::TypeErreurSaisieHoraire TChampsSaisieDuree::Valider(double& ADuree) {
  // Must precede the parsing. As ADuree isn't written here, the caller has to test the text for
  // emptiness again before using it.
  if (GetText().empty() && VideAutorise()) return TSaisieHoraire::esAucune;
  return TSaisieHoraire::ValiderSaisie(GetText(), FOptions, FDureeMin, FDureeMax, FDureeSequence,
                                       ADuree);
}

void TChampsSaisieDuree::AfficherErreur(TSaisieHoraire::TypeErreurSaisieHoraire AErreur) {
  String texte;
  if (AErreur == TSaisieHoraire::esFormatInvalide) {
    texte = u"La valeur saisie n'a pas le format attendu";
  } else if (AErreur == TSaisieHoraire::esDureeHorsLimite) {
    // Writes a bound in the unit being typed, steps before hundredths as in PremierTexte, so that
    // the message can be compared with the text in the field.
    auto borne = [this](double ABorne) -> String {
      if (EnSequence(FOptions, FDureeSequence)) return Format(u"%n", {ABorne / FDureeSequence});
      if (FOptions.Contient(SD_EnCentieme))
        return TCustomTime::CentihourToString(TCustomTime::MinuteToCentihour(Minutes(ABorne)),
                                              false);
      return TCustomTime::MinuteToString(Minutes(ABorne), false);
    };
    texte = Format(Heure() ? u"L'heure doit être comprise entre %s et %s"
                           : u"La durée doit être comprise entre %s et %s.",
                   {borne(FDureeMin), borne(FDureeMax)});
  } else {
    // Any other result is left without a message.
    return;
  }
  AfficherMessageSimple(true, texte, u"", kGenreMessageInformation, kBoutonFermer, nullptr, false,
                        true, 1, 0);
}

void TChampsSaisieDuree::KeyPress(char16_t& AKey) {
  // The filter below needs both options; otherwise the inherited handling decides. When the filter
  // applies, the inherited KeyPress isn't called at all.
  if (!FOptions.Contient(SD_EnCentieme) || !FOptions.Contient(SD_EnSequence)) {
    TChampsSaisie::KeyPress(AKey);
    return;
  }
  // Hundredths of steps: digits, a separator and a sign; the clipboard keys pass.
  if (AKey == 0 || AKey == 3 || AKey == 22 || AKey == 24 || AKey == 8) return;
  if (EstChiffre(AKey) || AKey == u'.' || AKey == u',' || AKey == u'-' || AKey == u'+' ||
      AKey == ParametresRegionaux().SeparateurDecimal)
    return;
  // A zero key discards the character.
  AKey = 0;
}

bool SaisirDureeDynamique(TKzPanelEdit* AControle, const TRect& ARect, double ADureeMin,
                          double ADureeMax, double ADureeSequence,
                          TypeToucheDeValidation& AToucheFinale, double& ADuree,
                          TypeOptionsSaisieDuree AOptions) {
  // One edit at a time. On this return ADuree and AToucheFinale keep the values they came with.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  const double maximum = std::min(ADureeMax, 20000.0);
  const double minimum = std::max(ADureeMin, -20000.0);
  // The value given back for an empty text as well as for a cancelled edit.
  const double vide = AOptions.Contient(SD_AutoriserValeurIndefinie) ? DureeIndefinieSaisie() : 0.0;
  TCadreSaisieDynamique cadre(AControle);
  auto* champ = CreerComposant<TChampsSaisieDuree>(AControle);
  cadre.Enregistrer(champ, champ);
  // Comes before the alignment, because Heure() reads the options stored here.
  champ->Configurer(minimum, maximum, ADureeSequence, AOptions);
  champ->SetAlignment(champ->Heure() ? taLeftJustify : taRightJustify);
  champ->SetParent(AControle);
  champ->SetMaxLength(12);
  // Kept beyond the first display: ReprendreOuAnnuler receives it after a refused text.
  const String premierTexte = PremierTexte(ADuree, ADureeSequence, AOptions);
  champ->SetText(premierTexte);
  champ->AutoSelect = true;
  const TRect rect = RectSaisieControle(AControle, ARect);
  champ->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  champ->Show();
  TKzEdit::FocaliserSaisie(champ);
  // Validation works on a copy, so ADuree isn't written before the edit is over.
  double duree = ADuree;
  while (TSingletonGestionSaisies::EtatSaisie == esInit) {
    cadre.TraiterMessage();
    const TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie;
    // The field may be gone after a message, so champ isn't touched until cadre.Champ() is
    // checked. The continue returns to the loop's condition: esInit waits for another message, any
    // other state ends the loop.
    if (etat == esInit || etat == esAnnulation || etat == esError || !cadre.Champ()) continue;
    const TSaisieHoraire::TypeErreurSaisieHoraire erreur = champ->Valider(duree);
    if (erreur == TSaisieHoraire::esAucune) break;
    // The edit was ended by SortirSiEnSaisie, not by the user's key: an invalid text is then
    // cancelled silently instead of opening a message.
    if (etat == esValidationParSortirSiEnSaisie) {
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
      continue;
    }
    champ->AfficherErreur(erreur);
    // The loop goes on only if the state is esInit again after this call.
    cadre.ReprendreOuAnnuler(*champ, premierTexte);
  }
  const bool pris = cadre.Champ() && TSingletonGestionSaisies::EtatSaisie != esAnnulation &&
                    TSingletonGestionSaisies::EtatSaisie != esError;
  if (cadre.Champ()) {
    champ->Hide();
    AToucheFinale = champ->ToucheFinale;
  }
  // When the field is gone pris is false, and the short-circuit keeps champ from being read. An
  // accepted empty text gives the empty value too, but with a true result, so callers tell it from
  // a cancel by the result.
  if (!pris || champ->GetText().empty())
    ADuree = vide;
  else
    ADuree = duree;
  return pris;
}

bool SaisirHeureDynamique(TKzPanelEdit* AControle, const TRect& ARect,
                          const TypeFonctionValidationSaisie& AFonctionValidation,
                          TypeToucheDeValidation& AToucheFinale, double& AHeure, String& ATexte) {
  (void)AFonctionValidation;
  double heure = AHeure;
  // The maximum of 1 day is excluded, so 24:00 is refused; the step of 0 turns steps off. Without
  // the indefinite option a cancelled edit gives 0, and the text below is then that of midnight.
  const bool resultat = SaisirDureeDynamique(AControle, ARect, 0.0, 1.0, 0.0, AToucheFinale, heure,
                                             {SD_TraitementHeure});
  AHeure = heure;
  ATexte = TCustomTime::FormatHeure(AHeure);
  return resultat;
}

bool SaisirHeureFacade(TKzPanelEdit* AControle,
                       const TypeFonctionValidationSaisie& AFonctionValidation,
                       TypeToucheDeValidation& AToucheFinale, double& AHeure, String& ATexte) {
  ATexte.clear();
  return SaisirHeureDynamique(AControle, AControle->RectEdition(2), AFonctionValidation,
                              AToucheFinale, AHeure, ATexte);
}
