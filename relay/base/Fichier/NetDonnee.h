#pragma once

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "relay/base/Fichier/InfosNetBase.h"

// A data item of a database file: named, versioned, written and read in four steps that gather
// their errors rather than stop; the item fails at the end with all of them
// (EExceptionSerializationNetDonnee, EExceptionDeserializationNetDonnee). Counted; the database
// outlives it.
class TCustomNetDonnee : public TImplemente<TObjetInterfacable, INetDonnee> {
 public:
  KZ_CLASSE(TCustomNetDonnee, TObjetInterfacable)

  TCustomNetDonnee(IInfosNetBase* ABase, String ANom);

  String GetNomDonnee() override { return FNom; }
  String GetNomDeLaClasse() override { return ClassName(); }
  bool EstIgnoree() override { return FIgnoree; }
  void SetIgnoree(bool AIgnoree) { FIgnoree = AIgnoree; }
  const TypeVersion& GetVersion() const { return FVersion; }
  void SetVersion(TypeVersion AVersion) { FVersion = std::move(AVersion); }
  IInfosNetBase* Base() const { return FBase; }

  bool GetEnvoiPartiel() const { return FEnvoiPartiel; }
  // A change calls SurDebutEnvoiPartiel or SurFinEnvoiPartiel, after it is stored.
  void SetEnvoiPartiel(bool AEnvoiPartiel);

  void Serialiser(IBinaryFormatter& AFormateur) override;
  void Deserialiser(IBinaryFormatter& AFormateur) override;

  // Runs a command that targets this item (a TCommandeModification, or a notification command):
  // its errors, null when none. Nothing here.
  virtual IPtr<IResultat> ExecuterCommande(IInterface* ACommande);

 protected:
  ~TCustomNetDonnee() override = default;

  virtual void SurDebutEnvoiPartiel() {}
  virtual void SurFinEnvoiPartiel() {}
  // The steps, in this order; each gives its errors (null when none).
  virtual IPtr<IResultat> AvantEcriture(IBinaryFormatter& AFormateur);
  virtual IPtr<IResultat> EcrireEntete(IBinaryFormatter& AFormateur);
  virtual IPtr<IResultat> EcrireDonnees(IBinaryFormatter& AFormateur);
  virtual IPtr<IResultat> ApresEcriture(IBinaryFormatter& AFormateur);
  virtual IPtr<IResultat> AvantLecture(IBinaryFormatter& AFormateur);
  virtual IPtr<IResultat> LireEntete(IBinaryFormatter& AFormateur);
  virtual IPtr<IResultat> LireDonnees(IBinaryFormatter& AFormateur);
  virtual IPtr<IResultat> ApresLecture(IBinaryFormatter& AFormateur);

 private:
  IInfosNetBase* FBase;
  String FNom;
  TypeVersion FVersion;
  bool FEnvoiPartiel = false;
  bool FIgnoree = false;
};
