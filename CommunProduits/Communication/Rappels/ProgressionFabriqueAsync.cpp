/*
 * Forwards a gauge's calls to a wait-window factory under a new GUID: the constructor has the
 * window made, the destructor has it freed. Value, bounds, options and visibility are kept here,
 * so their getters answer without calling the factory, and bounds, options or visibility that do
 * not change are not sent again.
 */
#include "CommunProduits/Communication/Rappels/ProgressionFabriqueAsync.h"

#include <exception>
#include <limits>

#include "CommunProduits/Plateforme/Horloge.h"

namespace {

constexpr int64_t kIntervalleEnvoiValeurs = 250;

}  // namespace

TProgressionFabriqueAsync::TProgressionFabriqueAsync(IPtr<IFabriqueProgressionAsync> AFabriqueAsync,
                                                     TKzPatienceOptions AOptions,
                                                     const String& ACaption)
    : TImplemente(true),
      FIdentifiant(NouveauGuid()),
      FFabriqueAsync(std::move(AFabriqueAsync)),
      FFabriqueLocale(Supports<IFabriqueProgressionAsyncLocale>(FFabriqueAsync)),
      FOptions(AOptions) {
  // Done before Instancier, so that the window is made with the same options as GetOptions
  // returns.
  if (!FFabriqueLocale) FOptions.Exclure(TKzPatienceOption::KzPOAvecInterruption);
  FFabriqueAsync->Instancier(FIdentifiant, FOptions, ACaption);
}

TProgressionFabriqueAsync::~TProgressionFabriqueAsync() {
  // An exception leaving a destructor would end the program, so a failed call stops here.
  try {
    FFabriqueAsync->Liberer(FIdentifiant);
  } catch (const std::exception&) {
    // The window went with its factory's process or channel.
  }
}

bool TProgressionFabriqueAsync::Interruption() {
  // A hidden gauge reports no interruption, whatever the factory holds for it.
  return FVisible && FFabriqueLocale && FFabriqueLocale->Interruption(FIdentifiant);
}

void TProgressionFabriqueAsync::NettoyerInterruption() {
  if (FFabriqueLocale) FFabriqueLocale->NettoyerInterruption(FIdentifiant);
}

void TProgressionFabriqueAsync::SetChangeTitre(const String& ATexte) {
  FFabriqueAsync->SetChangeTitre(FIdentifiant, ATexte);
}

void TProgressionFabriqueAsync::SetTexteInfo(const String& ATexte) {
  FFabriqueAsync->SetTexteInfo(FIdentifiant, ATexte);
}

void TProgressionFabriqueAsync::SetValeur(int32_t AValeur) {
  // Set when the value lands on a bound: it skips the interval below, so the start or the end is
  // sent even just after another value.
  bool force = false;
  if (FOptions.Contient(TKzPatienceOption::KzPOInfinie)) {
    FValeur = AValeur;
  } else if (AValeur <= FValeurMin) {
    FValeur = FValeurMin;
    force = true;
  } else if (AValeur >= FValeurMax) {
    FValeur = FValeurMax;
    force = true;
  } else {
    FValeur = AValeur;
  }
  if (FValeur == FDerniereValeurEnvoyee) return;
  const int64_t maintenant = Horloge().Tick();
  // A value held back stays in FValeur, and only a later SetValeur can send one. After a send at
  // tick 1000, 40 set at 1100 is not sent, but 41 set at 1250 is.
  if (!force && maintenant < FProchainEnvoi) return;
  FProchainEnvoi = maintenant + kIntervalleEnvoiValeurs;
  FDerniereValeurEnvoyee = FValeur;
  FFabriqueAsync->SetValeur(FIdentifiant, FValeur);
}

int32_t TProgressionFabriqueAsync::GetValeurMin() {
  // FValeurMin keeps its own value under KzPOInfinie, and counts again once that option is
  // removed.
  return FOptions.Contient(TKzPatienceOption::KzPOInfinie) ? 0 : FValeurMin;
}

void TProgressionFabriqueAsync::SetValeurMin(int32_t AValeurMin) {
  if (AValeurMin == FValeurMin || FOptions.Contient(TKzPatienceOption::KzPOInfinie)) return;
  FValeurMin = AValeurMin;
  if (FValeur < AValeurMin) FValeur = AValeurMin;
  FFabriqueAsync->SetValeurMin(FIdentifiant, AValeurMin);
}

int32_t TProgressionFabriqueAsync::GetValeurMax() {
  return FOptions.Contient(TKzPatienceOption::KzPOInfinie) ? std::numeric_limits<int32_t>::max()
                                                           : FValeurMax;
}

void TProgressionFabriqueAsync::SetValeurMax(int32_t AValeurMax) {
  if (AValeurMax == FValeurMax || FOptions.Contient(TKzPatienceOption::KzPOInfinie)) return;
  FValeurMax = AValeurMax;
  if (AValeurMax < FValeur) FValeur = AValeurMax;
  FFabriqueAsync->SetValeurMax(FIdentifiant, AValeurMax);
}

void TProgressionFabriqueAsync::Avancer(int32_t APas) {
  // Wraps as the platform's integers do rather than overflowing.
  const uint32_t valeur = static_cast<uint32_t>(FValeur);
  const uint32_t pas = static_cast<uint32_t>(APas);
  // SetValeur applies the bounds and the interval. With bounds 0 and 100, a step of 10 from 95
  // gives 105, kept as 100; with KzPODecroissant, 5 less 10 wraps and reads back as -5, kept as 0.
  SetValeur(static_cast<int32_t>(
      FOptions.Contient(TKzPatienceOption::KzPODecroissant) ? valeur - pas : valeur + pas));
}

void TProgressionFabriqueAsync::SetOptions(TKzPatienceOptions AOptions) {
  // Excluded before the comparison, so that asking a remote factory for this option alone changes
  // nothing and sends nothing.
  if (!FFabriqueLocale) AOptions.Exclure(TKzPatienceOption::KzPOAvecInterruption);
  if (AOptions == FOptions) return;
  FOptions = AOptions;
  FFabriqueAsync->SetOptions(FIdentifiant, AOptions);
}

TRect TProgressionFabriqueAsync::GetScreenRect() {
  return FFabriqueLocale ? FFabriqueLocale->GetScreenRect(FIdentifiant) : TRect();
}

void TProgressionFabriqueAsync::Afficher() {
  if (FVisible) return;
  FVisible = true;
  FFabriqueAsync->Afficher(FIdentifiant);
}

void TProgressionFabriqueAsync::Masquer() {
  if (!FVisible) return;
  FVisible = false;
  FFabriqueAsync->Masquer(FIdentifiant);
}

IPtr<IProgression> CreerProgressionFabriqueAsync(IPtr<IFabriqueProgressionAsync> AFabriqueAsync,
                                                 TKzPatienceOptions AOptions,
                                                 const String& ACaption) {
  return CreerReference<IProgression, TProgressionFabriqueAsync>(std::move(AFabriqueAsync),
                                                                 AOptions, ACaption);
}
