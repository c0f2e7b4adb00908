#include "CommunProduits/Internet/TraitementWpad.h"

#include "CommunProduits/Internet/DetectionWpad.h"

TThreadWpad::TThreadWpad(TThreadConfigClientsHttp& AThreadConfig, uint32_t ACible)
    : TThreadTraitementConfigClientsHttp(AThreadConfig), FCible(ACible) {}

void TThreadWpad::Travailler() { FUrl = DetecterUrlWpad(FCible); }

TTraitementWpad::TTraitementWpad(IPtr<IReveilThread> AReveilThread,
                                 TThreadConfigClientsHttp& AThreadConfig, uint32_t ACible)
    : TTraitementConfigClientsHttp(std::move(AReveilThread)),
      FThread(new TThreadWpad(AThreadConfig, ACible)) {
  FThread->Demarrer();
}

TTraitementWpad::~TTraitementWpad() {
  FThread->AttendreFin();
  Detruire(FThread);
}

void TTraitementWpad::Traiter(TypeConfigClientsHttp& AConfig) {
  if (!FThread->GetTermine()) return;
  const String& url = FThread->Url();
  if (!url.empty()) {
    if (AConfig.UrlConfigProxies().empty())
      AConfig.SetUrlConfigProxies(url);
    else
      AConfig.AjouterUrlConfigProxiesConnue(url);
  }
  Achever();
}
