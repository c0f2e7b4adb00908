/*
 * Formats what the disconnection manager reports into plain text lines and hands each to the base
 * class through FormatterEtTracer. The start and the stop of a watch share one private helper and
 * differ only by the method name they give it; the other two traces have fixed texts with a single
 * identifier.
 */
#include "relay/journaux/JournalGestionDeconnexions.h"

#include "CommunProduits/Objets/Fichiers/KzPath.h"

namespace {

// In mebibytes, where the exception journal counts its equal limit in kibibytes: 5 here, 5120
// there.
constexpr int32_t kTailleMaxMo = 5;

}  // namespace

TJournalGestionDeconnexions::TJournalGestionDeconnexions(StringView ADossierJournaux)
    : TImplemente(u"DebugDeconnexions",
                  CombinerChemin(ADossierJournaux, u"GestionDeconnexions/*.log", false), true, true,
                  kHorodatageLocal, true, kTailleMaxMo, true, u"") {}

void TJournalGestionDeconnexions::TracerDemarrerSurveillance(bool AServeur,
                                                             const TGUID& AIdentifiant,
                                                             const TGUID& AInterlocuteur,
                                                             StringView ATexte) {
  TracerSurveillance(u"DemarrerSurveillance", AServeur, AIdentifiant, AInterlocuteur, ATexte);
}

void TJournalGestionDeconnexions::TracerArreterSurveillance(bool AServeur,
                                                            const TGUID& AIdentifiant,
                                                            const TGUID& AInterlocuteur,
                                                            StringView ATexte) {
  TracerSurveillance(u"ArreterSurveillance", AServeur, AIdentifiant, AInterlocuteur, ATexte);
}

void TJournalGestionDeconnexions::TracerSurveillance(StringView AMethode, bool AServeur,
                                                     const TGUID& AIdentifiant,
                                                     const TGUID& AInterlocuteur,
                                                     StringView ATexte) {
  // Five placeholders, filled by position, so the text and the list must change together. With
  // AServeur true and "ArreterSurveillance" the text begins
  // "TGestionDeconnexions.TAbonneInterlocuteursServeur.ArreterSurveillance (de".
  FormatterEtTracer(
      u"TGestionDeconnexions.TAbonneInterlocuteurs%s.%s (de \"%s\" sur l'interlocuteur \"%s\") %s",
      {StringView(AServeur ? u"Serveur" : u"Client"), AMethode, AIdentifiant.Texte(),
       AInterlocuteur.Texte(), ATexte});
}

void TJournalGestionDeconnexions::TracerSuppressionIdentifiantImage(const TGUID& AIdentifiant) {
  FormatterEtTracer(
      u"TGestionDeconnexions.TAbonneInterlocuteurClient.SurSuppressionIdentifiantImage (%s)",
      {AIdentifiant.Texte()});
}

// The indent and arrow set this line off from the other traces, which start with the class name.
void TJournalGestionDeconnexions::TracerNotification(const TGUID& AInterlocuteur) {
  FormatterEtTracer(u"  --> Notification pour interlocuteur %s", {AInterlocuteur.Texte()});
}
