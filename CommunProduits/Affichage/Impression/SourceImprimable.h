#pragma once

#include <vector>

#include "CommunProduits/Affichage/Impression/Destinataires.h"
#include "CommunProduits/Affichage/Impression/OptionsCible.h"
#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Objets/Conteneurs/TypeListe.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// One unit of data a report prints: one addressee's letter, one entity's sheet. The report holds
// its sources by counted references and lets them go after a run.
//
// Thread: the main thread.
class TSourceImprimable : public TObjetInterfacable {
 public:
  KZ_CLASSE(TSourceImprimable, TObjetInterfacable)

  TSourceImprimable();

  const TGUID& IdSource() const { return FIdSource; }

  // The first compatible printable of this source starts on a new page.
  bool CommencerSurNouvelleFeuille = true;
  // Set while the source is printed: the report's first printable is in landscape.
  bool PremierePagePaysage = false;

 private:
  TGUID FIdSource;
};

// A source with one recipient.
class ISourceImprimableCourrier : public IInterface {
 public:
  static constexpr TGUID IID{"{73F08592-4621-4711-9FDF-5F9F83142054}"};
  using Parent = IInterface;

  // False when the recipient cannot be reached by that kind of target, with the reasons.
  virtual bool EstCompatibleCible(TypeCibleRapport ATypeCible,
                                  std::vector<TypeRefusDestinataire>& ARefus) = 0;
  virtual void GetDestinataire(TypeDestinataireImpressionCourrier& ADestinataire) = 0;
  // The source the report keeps after a run (this one, or another); null keeps none.
  virtual IPtr<TSourceImprimable> SourcePourRelance() = 0;

 protected:
  ~ISourceImprimableCourrier() = default;
};

// A source with several recipients.
class ISourceImprimableMultiDestinataires : public IInterface {
 public:
  static constexpr TGUID IID{"{7CF0A12C-7956-4415-A978-D69937529071}"};
  using Parent = IInterface;

  // The recipients of the page being filed.
  virtual void GetDestinataires(TypeListe<TypeDestinataireImpressionCourrier>& ADestinataires) = 0;
  virtual bool EstCompatibleCible(TypeCibleRapport ATypeCible,
                                  std::vector<TypeRefusDestinataire>& ARefus) = 0;

 protected:
  ~ISourceImprimableMultiDestinataires() = default;
};
