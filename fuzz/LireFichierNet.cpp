// Reads arbitrary bytes as a database file, with the stand-in exchanger: the first byte chooses a
// whole read into a database of two data items and a command target, the version probe, or one
// table block into an in-memory table. A read ends whole or with the library's exception; the probe restores the
// position.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/base/Tables/NetXi.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/relay/base/CommandeEssai.h"

namespace {

void LireFichier(const TBytes& AOctets) {
  const auto echangeur = CreerReference<TEchangeurSecretEssai>();
  const auto base = CreerReference<TInfosNetBaseEssai>();
  base->Donnees = {CreerReference<TNetDonneeEssai>(u"Table1", TBytes{}),
                   CreerReference<TNetDonneeEssai>(u"Table2", TBytes{})};
  base->Donnees[1]->ALire = 3;
  base->Parametres.resize(2);
  TFluxMemoire flux(AOctets);
  const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, base.get(), echangeur);
  const auto contexte = CreerReference<TContexteSerialisation>(nullptr);
  const auto cible = CreerReference<TNetDonneeCible>(base.get(), u"Cible");
  contexte->SetObjet(u"Cible", cible.get());
  formateur->SetContexte(contexte);
  formateur->LireEntete(0);
  IPtr<INetDonnee> donnee;
  while (formateur->DonneeSuivante()) formateur->LireDonnee(donnee);
  while (formateur->CommandeSuivante()) {
    TObjetPossede commande;
    formateur->LireCommandeSuivante(commande);
  }
}

void Sonder(const TBytes& AOctets) {
  const auto echangeur = CreerReference<TEchangeurSecretEssai>();
  const TListeNetFormatterClass liste(TNetDatabaseFormatter::Format(),
                                      {&TNetDatabaseFormatter::Format()}, echangeur);
  TFluxMemoire flux(AOctets);
  flux.SetPosition(AOctets.size() / 2);
  const TNetFormatterClass* classe = nullptr;
  TypeVersion version;
  IPtr<IGestionSecretChiffrementSymetrique> gestion;
  const int32_t statut = liste.LireVersionFlux(flux, 0, classe, version, gestion);
  if ((statut != 1 && statut != -1) || flux.Position() != AOctets.size() / 2) __builtin_trap();
}

void LireTable(const TBytes& AOctets) {
  const auto base = CreerBaseXiEssai();
  const auto netXi = CreerReference<TNetXi>(
      nullptr, base->Parent, u"Parents", ChoisirSerialisateur<TypeParentEssai>(nullptr),
      IPtr<IChiffreurBase>(base->Parent->Chiffreur()), false, TypeSensibiliteDonnees::SD_Normale);
  auto lecteur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(AOctets));
  IBinaryFormatter& formateur = *lecteur;
  netXi->Deserialiser(formateur);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  ModuleNetBase.Initialiser();
  EnregistrerCommande<TCommandeEssai>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const TBytes donnees(AOctets + 1, AOctets + ATaille);
  try {
    switch (AOctets[0] % 3) {
      case 0:
        LireFichier(donnees);
        break;
      case 1:
        Sonder(donnees);
        break;
      default:
        LireTable(donnees);
    }
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  return 0;
}
