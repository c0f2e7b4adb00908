#pragma once

#include <vector>

#include "relay/base/Fichier/CommandeModification.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/Fichier/NetDonnee.h"

// A command on a table, stored under the alias "TE": after the target's name, one Int32.
class TCommandeEssai : public TCommandeModificationArticle {
 public:
  KZ_COMMANDE(TCommandeEssai, TCommandeModificationArticle)

  explicit TCommandeEssai(TCreationVirtuelle ACreation) : TCommandeModificationArticle(ACreation) {
    ++Creations;
  }

  static IPtr<IMetaInfo> MetaInfoAlias() {
    return DeclarerAliasCommande(TGUID{"{6C1D7E2A-3B4F-4A58-9C6D-7E8F90A1B2C3}"}, u"TE");
  }

  void Ecrire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    TCommandeModificationArticle::Ecrire(AFormateur, AFormat);
    AFormateur.EcrireEntier32(Valeur);
  }
  void Lire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    TCommandeModificationArticle::Lire(AFormateur, AFormat);
    Valeur = AFormateur.LireEntier32();
  }
  IPtr<IResultat> ExecuterSurTable(TNetXi&) override {
    ++SurTable;
    return nullptr;
  }

  int32_t Valeur = 0;
  static inline int Creations = 0;
  static inline int SurTable = 0;
};

// A data item that keeps the values of the commands run on it; a negative value fails.
class TNetDonneeCible : public TCustomNetDonnee {
 public:
  KZ_CLASSE(TNetDonneeCible, TCustomNetDonnee)
  using TCustomNetDonnee::TCustomNetDonnee;

  IPtr<IResultat> ExecuterCommande(IInterface* ACommande) override {
    const int32_t valeur = dynamic_cast<TCommandeEssai&>(*ACommande).Valeur;
    Executees.push_back(valeur);
    if (valeur < 0) return CreerReference<IErreur, TErreur>(u"refusée");
    return nullptr;
  }

  std::vector<int32_t> Executees;
};

// A serialisable class that is no command, counting the objects made of it.
class TObjetNonCommande : public TObjetSerialisable {
 public:
  KZ_OBJET_SERIALISABLE(TObjetNonCommande, TObjetSerialisable)
  explicit TObjetNonCommande(TCreationVirtuelle ACreation) : TObjetSerialisable(ACreation) {
    ++Creations;
  }
  static inline int Creations = 0;
};

// A formatter reading the command sections of AFlux, a file named "base" whose targets AContexte
// names.
inline TPossede<TNetFormatter> LecteurCommandes(TFlux& AFlux, IInfosNetBase* AInfos,
                                                const IPtr<IContexteSerialisation>& AContexte) {
  TPossede<TNetFormatter> lecteur = TNetDatabaseFormatter::Format().Creer(AFlux, AInfos, nullptr);
  lecteur->SetContexte(AContexte);
  lecteur->SetNomFichier(u"base");
  return lecteur;
}
