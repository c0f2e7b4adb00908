#pragma once

#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"

class TNetBase;

// The serialisation context of one database: offers the database ("NetBase"), its in-memory base
// ("BaseXi"), the session registry when given ("GestionSessionsUtilisateurs"), and each data item
// (a persisted table) under its own name.
class TContexteSerialisationNetBase : public TContexteSerialisation {
 public:
  KZ_CLASSE(TContexteSerialisationNetBase, TContexteSerialisation)

  // The database is not counted: it owns its context.
  TContexteSerialisationNetBase(const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions,
                                TNetBase& ANetBase);

  // A data item of the database first, then what was registered.
  bool TryGetObjet(const String& ANom, TObject*& AObjet) override;

 private:
  TNetBase& FNetBase;
};
