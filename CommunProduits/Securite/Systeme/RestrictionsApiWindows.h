#pragma once

#include "CommunProduits/Base/String.h"

// The one process-wide record of what the platform lacks: code that must avoid a missing facility
// reads a flag here instead of testing versions itself. Every flag is false until computed.
struct TypeRestrictionsApiWindows {
  bool Definies = false;
  bool SansPreferencesLinguistiquesSysteme = false;
  bool SansPreferencesLinguistiquesUtilisateur = false;
  bool SansPreferencesLinguistiquesProcessus = false;
  bool UtiliserVersionsTLSDuSysteme = false;
  bool WinhttpSansSupportTls1_3 = false;
  String VersionWine;
  String SystemeHoteWine;
  String VersionSystemeHoteWine;
  bool SansThemeZoneNCFenetres = false;
  bool SansSupportITaskBarList234 = false;
  bool SansSupportHttpApi = false;
  bool SansSupportSni = false;
  bool SansSupportDragImageList = false;
  bool ServicesSansConsole = false;
  bool TactilePartiel = false;
  bool BitmapScalerNonSupporte = false;
  bool SpellCheckerFactoryNonRecense = false;
  bool SpellCheckerFactoryErreurCOM = false;
  bool SansSupportPseudoHandlesBCrypt = false;
  bool SansBCryptHash = false;
  bool SansSupportChaCha20 = false;
  bool SansSupportCngOuverturePfx = false;
  bool SansSupportPropEtenduesOuverturePfx = false;
  bool SansSupportCertificatEcc = false;
  bool SansSupportCertificatClientHttp = false;
  bool PeutCorrigerVersionWindows = false;
  bool SansGDIPlus = false;
  bool WpPDFInhiberFiltrageEncadre = false;
  bool OuvertureFichierAvecWineBrowser = false;
  bool SansMasterkeyDPAPI = false;
};

// Computes the record once (later calls do nothing). Called when the application object is
// created, on the main thread, before other threads read the record.
void CalculerRestrictionsApiWindows();

// The one other writer: the start-up probe of spell checking found no dictionary. Main thread,
// during initialisation, before other threads read the record.
void SignalerFabriqueOrthographeAbsente();

// A test seam: both spell-checking flags, which the start-up probe only ever sets, so that one
// process can start with and without dictionaries.
void DefinirFabriqueOrthographeAbsente(bool AValeur);

// A test seam: the drag-image flag, which Linux never sets, so that the cursor fallback can run.
void DefinirSansSupportDragImageList(bool AValeur);

// The record, as computed so far.
const TypeRestrictionsApiWindows& RestrictionsApiWindows();
