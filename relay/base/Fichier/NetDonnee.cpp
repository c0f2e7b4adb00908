/*
 * Runs the reading and the writing of one data item as four fixed steps each, called in turn
 * through pointers to virtual members, so a derived class overrides just the steps it needs. The
 * errors that the steps return are gathered into one result, which is thrown as a single exception
 * after the last step. The steps given here return null, so an item that overrides none of them
 * succeeds without touching the stream.
 */
#include "relay/base/Fichier/NetDonnee.h"

#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Erreurs/ExceptionsNet.h"

TCustomNetDonnee::TCustomNetDonnee(IInfosNetBase* ABase, String ANom)
    : TImplemente(true), FBase(ABase), FNom(std::move(ANom)) {}

void TCustomNetDonnee::SetEnvoiPartiel(bool AEnvoiPartiel) {
  // Setting the same value again must not call a hook twice: true, true, false gives one start and
  // one end.
  if (AEnvoiPartiel == FEnvoiPartiel) return;
  FEnvoiPartiel = AEnvoiPartiel;
  if (AEnvoiPartiel)
    SurDebutEnvoiPartiel();
  else
    SurFinEnvoiPartiel();
}

void TCustomNetDonnee::Serialiser(IBinaryFormatter& AFormateur) {
  IPtr<IResultat> resultat;
  // A step that returns errors lets the next ones run, but one that throws leaves the loop at
  // once, and the errors gathered so far go with it.
  for (auto etape : {&TCustomNetDonnee::AvantEcriture, &TCustomNetDonnee::EcrireEntete,
                     &TCustomNetDonnee::EcrireDonnees, &TCustomNetDonnee::ApresEcriture})
    AccumulerErreur((this->*etape)(AFormateur).get(), resultat,
                    u"Erreur de sérialisation NetDonnee %s", {FNom});
  if (resultat) throw EExceptionSerializationNetDonnee(resultat);
}

void TCustomNetDonnee::Deserialiser(IBinaryFormatter& AFormateur) {
  IPtr<IResultat> resultat;
  for (auto etape : {&TCustomNetDonnee::AvantLecture, &TCustomNetDonnee::LireEntete,
                     &TCustomNetDonnee::LireDonnees, &TCustomNetDonnee::ApresLecture})
    AccumulerErreur((this->*etape)(AFormateur).get(), resultat,
                    u"Erreur de désérialisation NetDonnee %s", {FNom});
  if (resultat) throw EExceptionDeserializationNetDonnee(resultat);
}

IPtr<IResultat> TCustomNetDonnee::AvantEcriture(IBinaryFormatter&) { return nullptr; }
IPtr<IResultat> TCustomNetDonnee::EcrireEntete(IBinaryFormatter&) { return nullptr; }
IPtr<IResultat> TCustomNetDonnee::EcrireDonnees(IBinaryFormatter&) { return nullptr; }
IPtr<IResultat> TCustomNetDonnee::ApresEcriture(IBinaryFormatter&) { return nullptr; }
IPtr<IResultat> TCustomNetDonnee::AvantLecture(IBinaryFormatter&) { return nullptr; }
IPtr<IResultat> TCustomNetDonnee::LireEntete(IBinaryFormatter&) { return nullptr; }
IPtr<IResultat> TCustomNetDonnee::LireDonnees(IBinaryFormatter&) { return nullptr; }
IPtr<IResultat> TCustomNetDonnee::ApresLecture(IBinaryFormatter&) { return nullptr; }

IPtr<IResultat> TCustomNetDonnee::ExecuterCommande(IInterface* ACommande) {
  (void)ACommande;
  return nullptr;
}
