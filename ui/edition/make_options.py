#!/usr/bin/env python3
# Writes pnqtjswr.rc, the demo edition's option library, from the option
# list (one IDO_ name a line) and the values below. Run again when options
# are added: python3 make_options.py options.txt > pnqtjswr.rc
import re, sys

TEXT = {
 'IDO_MODEL': 'Nuvela K470', 'IDO_MFG': 'Dravik', 'IDO_PRINTER_MODEL': 'Nuvela K470',
 'IDO_CONFIG_DLL': 'wxhdcfg.dll', 'IDO_OEM_INKJET_IDENT': 'SOFTWARE\\\\NuvelaInkjet',
 'IDO_DEFAULTSTRING': 'Default', 'IDO_NULLSTRING': 'None', 'IDO_EMPTY': '',
 'IDO_FEATURE_ON': 'ON', 'IDO_FEATURE_OFF': 'OFF',
 'IDO_JSW_DLL': 'pnqtjsw.dll', 'IDO_JSW_RESDLL': 'pnqtjswr.dll', 'IDO_XKU_DLL': 'pnqtxku.dll',
 'IDO_XKU_RESDLL': 'pnqtxkur.dll', 'IDO_PSW_DLL': 'pnqtpsw.dll', 'IDO_UTIL_DLL': 'pnqtutil.dll',
 'IDO_FARROWGATE_DLL': 'pnqtfgpt.dll', 'IDO_DATA_RECORDER_DLL': 'pnqtfgrc.dll',
 'IDO_DATARETRIEVER_FILENAME': 'pnqtfgrt.dll', 'IDO_WINNTPATH': 'spool\\\\drivers\\\\w32x86\\\\',
 'IDO_WINNT_SUBKEY': 'SOFTWARE\\\\NuvelaInkjet\\\\K470', 'IDO_DIRO_NT': 'pnqtdiro.exe',
 'IDO_FILEPSWX': 'pnqtpswx.exe', 'IDO_FILEQMX': 'PNQTcoms.exe', 'IDO_FILEPP_9X': 'pnqtprp.dll', 'IDO_FILEPP_NT': 'pnqtprp.dll',
 'IDO_CORE_9X': 'PNQTserv.dll', 'IDO_CORE_NT': 'PNQTserv.dll',
 'IDO_XKU_EXECUTABLENAME': 'pnqtxkux.exe', 'IDO_XKU_EXECUTABLENAME_ARGUMENTS': '/T=%d /L=a',
 'IDO_XKU_EXECUTABLENAME_9X_PATH': '', 'IDO_XKU_EXECUTABLENAME_NT_PATH': 'spool\\\\drivers\\\\w32x86\\\\2\\\\',
 'IDO_XKU_EXECUTABLENAME_WIN2000_PATH': 'spool\\\\drivers\\\\w32x86\\\\3\\\\',
 'IDO_XKU_HELPFILE': 'pnqtxku.hlp', 'IDO_PSW_HELPFILE': 'pnqtpsw.hlp', 'IDO_CATS_HELPFILE': 'pnqtcats.hlp',
 'IDO_HELPFILEMAINWND': '>main2', 'IDO_HELPFILEHOWTOWND': '>howtos',
 'IDO_XKU_TECHNICALCONTACT_HELPFILE9X': 'pnqtcn9x.hlp', 'IDO_XKU_TECHNICALCONTACT_HELPFILENT': 'pnqtcnnt.hlp',
 'IDO_CORVEXAURL': 'https://www.example.com/', 'IDO_OEM_URL_OVERRIDE': 'https://support.example.com/',
 'IDO_CTRY_URLPARAM': 'ctry=', 'IDO_LANG_URLPARAM': 'lang=', 'IDO_FUNC_URLPARAM': 'func=', 'IDO_OS_URLPARAM': 'os=',
 'IDO_PRTR_URLPARAM': 'prtr=', 'IDO_SRC_URLPARAM': 'src=', 'IDO_URL_XKU_SOURCEVAR': 'xku',
 'IDO_URL_PRINTER_CODE': 'K470', 'IDO_URL_OS9': '9x', 'IDO_URL_OSNT4_CODE': 'nt4', 'IDO_URL_OSWIN2000_CODE': 'w2k',
 'IDO_URL_OSWINXP_CODE': 'wxp',
 'IDO_PHONENUMBER_INIFILE_NAME': 'pnqtphon.ini', 'IDO_PHONENUMBER_SECTION_NAME': 'Phone',
 'IDO_PHONENNUMBER_DEFAULT_KEY_NAME': 'Default',
 'IDO_PLC_FILENAME': 'pnqtplc.ini', 'IDO_PLC_SECTION_NAME': 'Preload', 'IDO_PLC_KEYNAME_SYSTRAYICON': 'SysTrayIcon',
 'IDO_PLC_KEYNAME_POSTINSTALLOPENQCTR': 'PostInstallOpenCenter',
 'IDO_PRELOAD_KEY_DEFINEINSTALLEDCART1': 'InstalledColorCart', 'IDO_PRELOAD_KEY_DEFINEINSTALLEDCART2': 'InstalledBlackCart',
 'IDO_JSWDEFAULTSKIN': 'skin0.bmp', 'IDO_JSWDEFAULTSKINNAMECONVENTION': 'skin',
 'IDO_JSWALTERNATESKINNAMECONVENTION': 'askin', 'IDO_JSWSKINEXTENSION': '.bmp', 'IDO_JSWALTSKINDIRECTORY': 'Skins',
 'IDO_PRODVER': 'pnqtver.ini', 'IDO_PRODVERKEYNAME': 'Version', 'IDO_PRODVERSECTION': 'Product',
 'IDO_LEGALNOTICEFILE': 'pnqtlegl.txt', 'IDO_INSTALL_MUTEX': 'PnqtInstallMutex',
 'IDO_INSTALL_ROOT_DIR': 'C:\\\\Program Files\\\\Nuvela K470', 'IDO_INSTALL_ROOT_DIR_KEYNAME': 'InstallRoot',
 'IDO_REGISTRY_INSTALL_KEYNAME': 'Installed', 'IDO_SECTIONNAME': 'K470',
 'IDO_CD1_FILENAME': 'pnqtcd1.tag', 'IDO_CD2_FILENAME': 'pnqtcd2.tag', 'IDO_CD2_VOLUME': 'K470_CD2',
 'IDO_USERGUIDE_NAME_9X2K': 'pnqtug.chm', 'IDO_USERGUIDE_NAME_XP': 'pnqtugxp.chm',
 'IDO_OWN_USERGUIDE_NAME': 'pnqtug.pdf', 'IDO_OWN_USERGUIDE_DIRNAME': 'User Guide',
 'IDO_PRELOAD_USER_GUIDE_KEY_NAME': 'UserGuide', 'IDO_ASSOCIATE_ICON_DLL_NAME': 'pnqticon.dll',
 'IDO_AIO_EXE': 'pnqtaiox.exe', 'IDO_LAUNCHPAD_EXE': 'pnqtlpad.exe', 'IDO_BMGR_EXE': 'pnqtbmgr.exe',
 'IDO_WEBUPDATE_EXE': 'pnqtupdx.exe', 'IDO_INSTALLHELPER_EXE': 'pnqtinsh.exe', 'IDO_INSTALLHELPER_PARAM': '/s',
 'IDO_NETWORKCONFIGUTIL_EXE': 'PNQTcfg.exe', 'IDO_QCTR_APPSEARCH_PARAM': '/appsearch',
 'IDO_CARTRIDGE_BITMAP_OVERRIDE': '', 'IDO_KEY_NAME_SERVICETAG': 'ServiceTag',
 'IDO_CATSINSTALLTIME_KEYNAME': 'CatsInstallTime', 'IDO_REGISTRATIONINSTALLTIME_KEYNAME': 'RegistrationInstallTime',
 'IDO_SHOWCATSREMINDER_KEYNAME': 'ShowCatsReminder', 'IDO_SHOWREGISTRATIONREMINDER_KEYNAME': 'ShowRegistrationReminder',
 'IDO_APP1': 'Photo Editor', 'IDO_APP2': 'Text Recognition', 'IDO_APP3': 'Fax Center', 'IDO_APP4': 'Photo Cards',
 'IDO_APP5': 'Solution Center',
}
# Contact numbers and web addresses: 555 numbers and example.com.
for n in ['CONTACTTECH', 'CORVEXASMB', 'HOMEPAGE', 'MORECONTACT', 'PRIVACY', 'REGISTRATION', 'RESELLER', 'REWARD',
          'SKIN', 'SOFTWARE', 'SPECIALOFFER', 'SUPPLIES', 'SUPPORT', 'WEBTUTORIAL']:
    TEXT['IDO_%s_URL_OVERRIDE' % n] = 'https://www.example.com/k470/%s/' % n.lower()
    TEXT['IDO_%s_SUBURL' % n] = '%s.html' % n.lower()
NUMBER = {
 'IDO_HEADTYPE': 2, 'IDO_PRINTSTYLE': 1, 'IDO_PRINTHEADFORMAT': 1, 'IDO_PAPER_PATH_TYPE': 1, 'IDO_AIO_FAMILY': 1,
 'IDO_MIN_SEPARATORLINELENGTH': 20, 'IDO_DMDEFAULTHEIGHTMM': 2970, 'IDO_DMDEFAULTWIDTHMM': 2100,
 'IDO_DMMAXHEIGHTIN': 140, 'IDO_DMMAXWIDTHIN': 85, 'IDO_DMMINHEIGHTIN': 50, 'IDO_DMMINWIDTHIN': 30,
 'IDO_DMMAXHEIGHTMM': 3556, 'IDO_DMMAXWIDTHMM': 2159, 'IDO_DMMINHEIGHTMM': 127, 'IDO_DMMINWIDTHMM': 76,
 'IDO_DEFAULT_COLORCART': 80, 'IDO_DEFAULT_BLACKCART': 48, 'IDO_MAX_CLAIM_MODE': 0, 'IDO_DATA_REC_SUPPORTED': 0,
 'IDO_CMY_ONLY': 0, 'IDO_K_ONLY': 0, 'IDO_STANDALONEFAX': 0, 'IDO_PARALLELPORT': 0, 'IDO_DUALPAPERTRAY': 0,
 'IDO_AUTOMEDIASENSEDUALTRAY': 0, 'IDO_MULTITRAY_PAPERJAMS': 0, 'IDO_MULTITRAY_PAPEROUTS': 0, 'IDO_DEBUGMSG': 0,
 'IDO_SOFTWARE2000DRIVER': 0, 'IDO_SOFTWARE2000COPYRIGHT': 0, 'IDO_SUPPORT_TWO_CDS': 0, 'IDO_TESTPAGEFROMCD': 0,
 'IDO_AIO_VSIONLY': 0, 'IDO_PRINTER_CART_INSTALL_ONLY': 0, 'IDO_SUPPORT_AUTOALIGN_ONLY': 0, 'IDO_CONVERT_INK_LOW_TO_OUT': 0,
 'IDO_HIDE_SOUND_OPTION': 0, 'IDO_HIDE_APPEARANCESTYLE_OPTION': 0, 'IDO_DEFAULT_JSW_MINIMIZED': 0,
 'IDO_REGION_PHOTO_MEDIA': 0, 'IDO_DRAFT_GLOSSY_CONFLICT': 1, 'IDO_DRAFT_PHOTO_CONFLICT': 1,
 'IDO_CATS_DEFAULT_BY_LOCALE': 0, 'IDO_SMBTARGET': 0, 'IDO_USE_BUNDLED_APP2_DIRECTORY_FOR_CHINESE': 0, 'IDO_OPPANELLCD': 1, 'IDO_OPPANELAPPDOWNLOAD': 0,
}
TEXT_PATTERNS = [r'_DLL$', r'_EXE$', r'FILENAME', r'_NAME$', r'NAME_', r'HELPFILE', r'_URL', r'SUBURL', r'_PATH$',
                 r'KEYNAME', r'_KEY_', r'SECTION', r'_PARAM', r'URLPARAM', r'_CODE$', r'DIRNAME', r'DIRECTORY',
                 r'_VOLUME$', r'_MUTEX$', r'_SUBKEY$', r'STRING$', r'^IDO_APP\dKEYNAME$', r'^IDO_APP\d$',
                 r'BATNAME', r'SPECIALPARAMS', r'PARAMETER', r'_DIR$', r'SKIN', r'PROGRESSSTRING', r'SELECTSTRING',
                 r'_IDENT$', r'_MODEL$', r'^IDO_MFG$', r'^IDO_BUNDLED_APP\d_PATH$', r'EXECUTABLENAME', r'LEGALNOTICE',
                 r'PRODVER', r'^IDO_URL_OS9$', r'^IDO_EMPTY$']

def quote(text):
    return '"' + text + '"'

names = [l.strip() for l in open(sys.argv[1]) if l.strip()]
print('# The demo edition\'s option library: one raw-data resource per option,')
print('# named by the option. Texts end with their zero; numbers are four bytes,')
print('# little-endian (two 16-bit words, low first). Written by make_options.py.')
print('# Overridden options are answered by the configuration library wxhdcfg:')
print('# the model name (its item 10000) and the registry root of the maker\'s')
print('# edition (item 10002).')
for name in names:
    if name in NUMBER:
        kind = 'n'
    elif name in TEXT or any(re.search(p, name) for p in TEXT_PATTERNS):
        kind = 't'
    else:
        kind = 'n'
    if kind == 't':
        value = TEXT.get(name)
        if value is None:
            base = name[4:].lower()
            value = base.replace('_', '') if not re.search(r'_DLL$|_EXE$', name) else 'pnqt' + base[:4]
            if name.endswith('_DLL'): value = 'pnqt%s.dll' % base.replace('_dll', '')[:4]
            if name.endswith('_EXE'): value = 'pnqt%s.exe' % base.replace('_exe', '')[:4]
        print('DATA "%s" RCDATA' % name)
        print('  TEXTS %s' % quote(value))
        print('END')
    else:
        number = NUMBER.get(name, 1)
        print('DATA "%s" RCDATA' % name)
        print('  WORDS %d %d' % (number & 0xFFFF, number >> 16))
        print('END')
print('DATA "IDO_MODEL_OVERRIDE" RCDATA')
print('  WORDS 10000 0')
print('END')
print('DATA "IDO_OEM_INKJET_IDENT_OVERRIDE" RCDATA')
print('  WORDS 10002 0')
print('END')
print()
print('# Language strings of the edition: the language of the texts (8003), and')
print('# the font of descriptions: point size (8004), face (8009), character set (8010).')
print('STRINGS')
print('  8003 "english"')
print('  8004 "9"')
print('  8009 "Tahoma"')
print('  8010 "ANSI_CHARSET"')
print('END')
