#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"

std::unique_ptr<TListeMetaInfo> TSingletonMetaInfo::FListe;
std::unique_ptr<std::recursive_mutex> TSingletonMetaInfo::FSectionCritique;

TListeMetaInfo& TSingletonMetaInfo::Liste() {
  if (!FListe) {
    FListe = std::make_unique<TListeMetaInfo>();
    FSectionCritique = std::make_unique<std::recursive_mutex>();
    EnregistrerPourFinalisation<TSingletonMetaInfo>(cfFinalisationPrecoce);
  }
  return *FListe;
}

void TSingletonMetaInfo::EntrerSectionCritique() {
  Liste();
  FSectionCritique->lock();
}

void TSingletonMetaInfo::SortirSectionCritique() { FSectionCritique->unlock(); }

void TSingletonMetaInfo::Finaliser() {
  FSectionCritique.reset();
  std::unique_ptr<TListeMetaInfo> liste = std::move(FListe);
}
