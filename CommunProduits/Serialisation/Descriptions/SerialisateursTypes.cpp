#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"

IPtr<ISerialisateurParametre> CreerSerialisateurEnregistrement(
    const TEnregistrementInvocable& AEnregistrement, IFournisseurSerialisateurs* AFournisseur) {
  const auto& champs = AEnregistrement.Champs;
  if (champs.size() >= 2 && champs.back().Offset == 0) {
    int32_t alignement = 1;
    for (const TChampEnregistrementInvocable& champ : champs) {
      const int32_t alignementChamp = champ.Choisir(AFournisseur)->Alignement();
      if (alignementChamp > alignement) alignement = alignementChamp;
    }
    return CreerReference<TSerialisateurParametreRaw>(AEnregistrement.TailleTotale, alignement,
                                                      *AEnregistrement.Operations);
  }

  auto record = CreerReference<TSerialisateurParametreRecord>(*AEnregistrement.Operations);
  for (const TChampEnregistrementInvocable& champ : champs)
    record->AjouterChamp(String(champ.Nom), champ.Choisir(AFournisseur), champ.Adresse);
  record->CalculerDisposition();
  if (record->Taille() != AEnregistrement.TailleTotale) {
    record->SetCompacte(true);
    record->CalculerDisposition();
    if (record->Taille() != AEnregistrement.TailleTotale)
      throw Exception(u"La taille du type enregisrement " + String(AEnregistrement.Nom) +
                      u" n'a pas la valeur attendue.");
  }
  for (size_t i = 0; i < champs.size(); ++i)
    if (record->InfoChamps()[static_cast<int32_t>(i)].Offset() != champs[i].Offset)
      throw Exception(u"Le décalage du champ " + String(AEnregistrement.Nom) + u"." +
                      String(champs[i].Nom) + u" n'a pas la valeur attendue.");
  return record;
}

void VerifierTailleTableauFixe(int32_t ATaille, int32_t AAttendue) {
  if (ATaille != AAttendue)
    throw Exception(u"Erreur dans le calcul de la taille d'un tableau de taille fixe");
}
