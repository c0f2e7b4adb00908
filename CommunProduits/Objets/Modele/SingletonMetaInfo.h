#pragma once

#include <memory>
#include <mutex>

#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Modele/MetaInfo.h"

// The process-wide registry of meta-information, created by the first registration (module
// initialisation) and freed at the early finalisation phase.
// Thread: its operations take no lock; callers that use it from several threads bracket their
// whole lookup-and-use sequence with EntrerSectionCritique / SortirSectionCritique.
class TSingletonMetaInfo : public TClasseFinalisable {
 public:
  static IPtr<IMetaInfo> GetMetaInfo(const TGUID& AGuid, const String& ANom,
                                     std::initializer_list<String> AAutresNoms = {}) {
    return Liste().GetMetaInfo(AGuid, ANom, AAutresNoms);
  }
  static IPtr<IMetaInfoClasse> GetMetaInfoClasse(const TClasse* AClasse) {
    return Liste().GetMetaInfoClasse(AClasse);
  }
  static IPtr<IMetaInfo> GetMetaInfoParNom(const String& ANom) {
    return Liste().GetMetaInfoParNom(ANom);
  }

  static void EntrerSectionCritique();
  static void SortirSectionCritique();

  static void Finaliser();

 private:
  static TListeMetaInfo& Liste();

  static std::unique_ptr<TListeMetaInfo> FListe;
  static std::unique_ptr<std::recursive_mutex> FSectionCritique;
};
