#pragma once

#include <memory>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/coquille/RecepteurMessagesFenetre.h"

class TFrameConfigAdminWindows;

// The tool as the main window of its own program (root at a desktop): a plain window holding the
// frame in skin 1 of the skin service; F5 refreshes. The stop request that another process of
// this executable sends to all its instances closes it, as "Fermer" does. Main thread.
class TFicheConfigAdminWindows : public TForm {
 public:
  KZ_CLASSE(TFicheConfigAdminWindows, TForm)
  TFicheConfigAdminWindows(TCleComposant ACle, TComponent* AOwner);
  ~TFicheConfigAdminWindows() override;

  // The caption from the record's title, then the frame's Initialiser.
  bool Initialiser(const TypeParamConfigAdminWindows& AParametres,
                   const IPtr<IConfigClientsHttp>& AConfiguration, const IPtr<IAttente>& AAttente);
  bool IsShortCut(TShortCut AShortCut) override;
  UINT GetMessageArret() const { return FMessageArret; }

  TFrameConfigAdminWindows* Frame = nullptr;

 protected:
  void DoCreate() override;
  void AvantDestruction() override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& AMessage) override;

 private:
  void ArreterEcoute();

  UINT FMessageArret = 0;
  // While the window has its handle.
  std::unique_ptr<TRecepteurMessagesFenetre> FRecepteur;
  std::unique_ptr<TAutorisationMessagesInterProcessus> FEcoute;
};
