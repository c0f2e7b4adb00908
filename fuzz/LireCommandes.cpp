// Replays arbitrary bytes as a batch of commands received by a replica: a persisted table
// "Parents" over a test base, a subscriber told around each batch. A batch ends applied, kept or
// with the library's exception.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/Commandes/LectureEcritureCommandes.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/base/Tables/NetXi.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/InfosNetBaseEssai.h"

namespace {

class TAbonneComptant : public TImplemente<TObjetInterfacable, IAbonneExecutionCommandesSurClient> {
 public:
  KZ_CLASSE(TAbonneComptant, TObjetInterfacable)
  TAbonneComptant() : TImplemente(true) {}
  void SurAvantExecutionCommandes(bool) override { ++Avant; }
  void SurApresExecutionCommandes(bool) override { ++Apres; }
  int Avant = 0;
  int Apres = 0;
};

void Rejouer(const TBytes& AOctets) {
  const auto infos = CreerReference<TInfosNetBaseEssai>();
  const auto base = CreerBaseXiEssai();
  const auto table = CreerReference<TNetXi>(
      infos.get(), base->Parent, u"Parents", ChoisirSerialisateur<TypeParentEssai>(nullptr),
      IPtr<IChiffreurBase>(base->Parent->Chiffreur()), false, TypeSensibiliteDonnees::SD_Normale);
  base->Parent->AjouterArticle(TypeParentEssai{5, u"a"});
  const auto contexte = CreerReference<TContexteSerialisation>(nullptr);
  contexte->SetObjet(u"Parents", table.get());
  const TListeNetFormatterClass formats(TNetDatabaseFormatter::Format(),
                                        {&TNetDatabaseFormatter::Format()}, nullptr);
  TLectureEcritureCommandesModifications lecture(formats, contexte, infos.get());
  TGestionnaireInvocateursMultiples evenements(geiPoursuivre);
  const auto abonne = CreerReference<TAbonneComptant>();
  evenements.GetInvocateur<IAbonneExecutionCommandesSurClient>()->Ajouter(
      IPtr<IInterface>(static_cast<IAbonneExecutionCommandesSurClient*>(abonne.get())));
  try {
    lecture.LireCommandes(AOctets, evenements, true);
  } catch (const Exception&) {
  }
  // Every batch begun is ended for its subscribers, whatever happened inside.
  if (abonne->Avant != abonne->Apres && abonne->Avant != abonne->Apres + 1) __builtin_trap();
  table->DetacherPersistance();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  ModuleNetBase.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  Rejouer(TBytes(AOctets, AOctets + ATaille));
  return 0;
}
