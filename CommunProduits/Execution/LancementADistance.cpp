/*
 * Reads the relaunch switches once, caches them and rebuilds the command line of the first start.
 * The accessors go through Lancement, which fills the cache on first use and registers the class
 * so that Finaliser frees it. LigneDeCommandeOriginale takes the executable from the cache but
 * scans the parameters afresh at each call.
 */
#include "CommunProduits/Execution/LancementADistance.h"

#include "CommunProduits/Execution/LigneDeCommande.h"

namespace {

constexpr char16_t kCopieLocale[] = u"CopieLocale";
constexpr char16_t kExeOriginal[] = u"ExeOriginal";
constexpr char16_t kContexte[] = u"Contexte";

}  // namespace

std::unique_ptr<TSingletonLancementADistance::TLancementADistance>
    TSingletonLancementADistance::FLancement;

const TSingletonLancementADistance::TLancementADistance& TSingletonLancementADistance::Lancement() {
  if (!FLancement) {
    auto lancement = std::make_unique<TLancementADistance>();
    lancement->FEstInitialementLanceSurDisqueDistant =
        TLigneDeCommande::ParametrePresent(kCopieLocale);
    // A Linux path begins with "/", which the switch reader takes for an option: the value is
    // kept whatever it says.
    TLigneDeCommande::ValeurParam(kExeOriginal, lancement->FExeOriginalDistant);
    // Stored only once both switches are read: an exception before this leaves the cache empty,
    // and the next call starts again.
    FLancement = std::move(lancement);
    TClasseFinalisable::EnregistrerPourFinalisation<TSingletonLancementADistance>(
        cfFinalisationPrecoce);
  }
  return *FLancement;
}

void TSingletonLancementADistance::Finaliser() { FLancement.reset(); }

bool TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant() {
  return Lancement().FEstInitialementLanceSurDisqueDistant;
}

String TSingletonLancementADistance::ExeOriginalDistant() {
  return Lancement().FExeOriginalDistant;
}

String TSingletonLancementADistance::LigneDeCommandeOriginale() {
  String ligne = ExeOriginalDistant() + u" ";
  const int32_t compte = TLigneDeCommande::ParamCount();
  // Position 0 is left out, as the remote executable stands in its place. With -CopieLocale
  // -ExeOriginal /srv/a -x, position 1 is dropped, 2 and 3 go together, and the result is "/srv/a
  // -x ".
  for (int32_t i = 1; i <= compte; ++i) {
    if (TLigneDeCommande::IemeParametreEst(i, kCopieLocale)) continue;
    if (TLigneDeCommande::IemeParametreEst(i, kExeOriginal) ||
        TLigneDeCommande::IemeParametreEst(i, kContexte)) {
      ++i;
      continue;
    }
    ligne += TLigneDeCommande::ParamStr(i) + u" ";
  }
  return ligne;
}
