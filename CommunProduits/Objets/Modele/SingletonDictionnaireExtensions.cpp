#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(SingletonDictionnaireExtensions, PlusieursThreads,
                    u"On ne doit pas accéder aux extensions plusieurs threads.");

std::unique_ptr<TDictionnaireExtensions> TSingletonDictionnaireExtensions::FDictionnaire;
std::atomic<std::thread::id> TSingletonDictionnaireExtensions::FThread;

TDictionnaireExtensions& TSingletonDictionnaireExtensions::GetDictionnaireExtensions() {
  const std::thread::id appelant = std::this_thread::get_id();
  std::thread::id attendu{};
  if (!FThread.compare_exchange_strong(attendu, appelant) && attendu != appelant)
    throw Exception(ChargerChaine(SingletonDictionnaireExtensions_RS_PlusieursThreads));
  if (!FDictionnaire) {
    FDictionnaire = std::make_unique<TDictionnaireExtensions>();
    EnregistrerPourFinalisation<TSingletonDictionnaireExtensions>(cfFinalisationPrecoce);
  }
  return *FDictionnaire;
}

void TSingletonDictionnaireExtensions::Finaliser() {
  // Released outside the variable: an extension's destructor may look the dictionary up again.
  std::unique_ptr<TDictionnaireExtensions> dictionnaire = std::move(FDictionnaire);
}
