#pragma once

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"

// An error told with its explanation, its message and a detailed HTML text that came from
// outside (a proxy's page): the viewer shows it read only, and its links open through the
// desktop's opener only. Main thread.
class TFrameAfficHtml : public TKzSkinFrame {
 public:
  KZ_CLASSE(TFrameAfficHtml, TKzSkinFrame)
  TFrameAfficHtml(TCleComposant ACle, TComponent* AOwner);

  TKzLabel* ExplicationErreurComp = nullptr;
  TKzLabel* MessageErreurComp = nullptr;
  TKzHTMLViewer* HTMLViewer = nullptr;

 protected:
  void InitialiserFrame() override;

 private:
  void HTMLViewerBeforeBrowse(TObject* ASender, THtmlContent* ALien, bool& AExecuter);
};

// The frame in a resizable dialog with a single close button, captioned ATitre, shown modally
// over the form new dialogs belong to; the message reads "Erreur : " then AMessageErreur.
void AfficherErreurHtml(StringView ATitre, StringView AExplication, StringView AMessageErreur,
                        StringView AHtml);
