/*
 * Turns an application event into one text entry and hands it to the event logger, under the
 * severity the kind selects.
 */
#include "CommunProduits/Application/JournalEvenements.h"

#include "CommunProduits/Execution/LigneDeCommande.h"

TJournalEvenementsWindows::TJournalEvenementsWindows(
    IInformationApplication& AInformationApplication)
    : TImplemente(true),
      FEventLogger(TLigneDeCommande::ParamStr(0), AInformationApplication.GetMillesime()) {}

void TJournalEvenementsWindows::EcrireEvenement(StringView ACategorie, StringView AGenre,
                                                StringView ADetail1, StringView ADetail2) {
  // An empty detail still takes its line: "Application", "a" and "" give "Application", "a" and an
  // empty line, each ended by CR LF.
  const String texte =
      String(ACategorie) + u"\r\n" + String(ADetail1) + u"\r\n" + String(ADetail2) + u"\r\n";
  // The category is compared exactly: "Application" gives identifier 10, any other spelling or
  // category gives 1.
  const int32_t identifiant = ACategorie == u"Application" ? 10 : 1;
  if (AGenre == u"Informations")
    FEventLogger.EcrireMessageInformation(texte, identifiant, 0);
  else if (AGenre == u"Avertissement")
    FEventLogger.EcrireMessageAvertissement(texte, identifiant, 0);
  else if (AGenre == u"SuccesSecurite")
    FEventLogger.EcrireMessageSuccesSecurite(texte, identifiant, 0);
  else if (AGenre == u"EchecSecurite")
    FEventLogger.EcrireMessageEchecSecurite(texte, identifiant, 0);
  else
    FEventLogger.EcrireMessageErreur(texte, identifiant, 0);
}
