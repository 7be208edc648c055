// The window's texts in English and Korean. The Korean one is shown when the code page is
// 949; a text without a Korean version is English in both. Constant data; thread-safe.
#pragma once

#include <QString>

#include "common/core_text.h"
#include "engine/texts.h"
#include "netvora_version.h"

// The text in the window's language: Korean when `codePage` is 949 and there is a Korean
// text, else English.
QString TextFor(const CoreText& text, int codePage);

// Main window.
constexpr CoreText TEXT_MAIN_CAPTION{
    "TALVO TECH Ethernet(TCP/IP) Configuration Utility " NETVORA_VERSION,
    "탈보테크 TCP/IP 설정 유틸리티 " NETVORA_VERSION};
constexpr CoreText TEXT_SEARCH{"Search", "프린터 검색"};
constexpr CoreText TEXT_SAVE{"Save", "저장하기"};
constexpr CoreText TEXT_EXIT{"Exit", "프로그램 종료"};
constexpr CoreText TEXT_INFO_GROUP{"Ethernet printer's Information", "프린터 설정 정보"};
constexpr CoreText TEXT_IP_LABEL = EnglishOnly("IP Address : ");
constexpr CoreText TEXT_MASK_LABEL = EnglishOnly("SUBNET MASK : ");
constexpr CoreText TEXT_GATEWAY_LABEL = EnglishOnly("Gateway : ");
constexpr CoreText TEXT_PORT_LABEL = EnglishOnly("Port : ");
constexpr CoreText TEXT_DHCP{"DHCP Setting(Use DHCP)", "자동으로 IP 주소 받기(DHCP)"};
constexpr CoreText TEXT_BAUD_LABEL = EnglishOnly("Baud rate:");
constexpr CoreText TEXT_DATA_BITS_LABEL = EnglishOnly("Data bits:");
constexpr CoreText TEXT_PARITY_LABEL = EnglishOnly("Parity:");
constexpr CoreText TEXT_STOP_BITS_LABEL = EnglishOnly("Stop bits:");
constexpr CoreText TEXT_FLOW_LABEL = EnglishOnly("Flow Control:");
constexpr CoreText TEXT_FW_GROUP{"F/W Update", "펌웨어 업데이트"};
constexpr CoreText TEXT_FW_UPDATE{"Firmware Update", "펌웨어 업데이트"};
constexpr CoreText TEXT_OPEN_FW{"Open Firmware", "펌웨어 파일 열기"};
constexpr CoreText TEXT_FW_IP_LABEL = EnglishOnly("IP : ");
constexpr CoreText TEXT_FW_FILE_LABEL{"Update File Name : ", "펌웨어 파일 이름 : "};
constexpr CoreText TEXT_VERSION_LABEL = EnglishOnly("F/W Version :");
constexpr CoreText TEXT_READ{"Read", "읽어 오기"};
constexpr CoreText TEXT_SEARCH_GROUP{"Searching printers", "프린터 검색 기능"};
constexpr CoreText TEXT_SEARCH_BY_MAC{"Search using MAC Address",
                                      "MAC 주소를 사용하여 프린터 검색"};
constexpr CoreText TEXT_TEST_PRINT{"Test print", "테스트 인쇄"};
// Accessible names of controls without a caption; %1 is the byte's number, 1 to 6.
constexpr CoreText TEXT_RESULTS_NAME{"Printers found", "검색된 프린터"};
constexpr CoreText TEXT_MAC_PART_NAME{"MAC address byte %1", "MAC 주소 %1번째 바이트"};
// A result row's tooltip and accessible description: %1 is the name of the interface that
// the printer answered on, %2 that interface's address.
constexpr CoreText TEXT_ROW_INTERFACE{"Answered on interface %1 (%2)",
                                      "인터페이스 %1 (%2)에서 응답함"};

// A row found by a search at an address: %1 and %2 as above, %3 the address searched; the
// same without an interface the window lists.
constexpr CoreText TEXT_ROW_DIRECTED{"Answered on interface %1 (%2) to a search at %3",
                                     "%3 주소로 검색, 인터페이스 %1 (%2)에서 응답함"};
constexpr CoreText TEXT_ROW_DIRECTED_ONLY{"Answered to a search at %1",
                                          "%1 주소로 검색하여 응답함"};

// The result list's menu. "&" marks the key that picks an item.
constexpr CoreText TEXT_LIST_MENU_NAME{"Printer list menu", "프린터 목록 메뉴"};
constexpr CoreText TEXT_MENU_OPEN_WEB_PAGE{"Open &web page", "웹 페이지 열기(&W)"};
constexpr CoreText TEXT_MENU_COPY_MAC{"Copy &MAC address", "MAC 주소 복사(&M)"};
constexpr CoreText TEXT_MENU_COPY_IP{"Copy I&P address", "IP 주소 복사(&P)"};
constexpr CoreText TEXT_MENU_SAVE_LIST{"&Save list as...", "목록을 파일로 저장(&S)..."};
constexpr CoreText TEXT_MENU_FIND{"&Find...", "찾기(&F)..."};
// Find: its dialog (caption, the field's label and accessible name, buttons) and the message
// when no row has the text asked for (%1).
constexpr CoreText TEXT_FIND_CAPTION{"Find a printer", "프린터 찾기"};
constexpr CoreText TEXT_FIND_LABEL{"&Part of its MAC or IP address:",
                                   "MAC 주소 또는 IP 주소의 일부(&P):"};
constexpr CoreText TEXT_FIND_NAME{"Part of a MAC or IP address", "MAC 주소 또는 IP 주소의 일부"};
constexpr CoreText TEXT_FIND_OK{"&Find", "찾기(&F)"};
constexpr CoreText TEXT_FIND_CANCEL{"Cancel", "취소"};
constexpr CoreText TEXT_FIND_NOT_FOUND{
    "No printer in the list has a MAC or IP address with \"%1\" in it.",
    "목록에 MAC 주소나 IP 주소에 \"%1\"이(가) 들어 있는 프린터가 없습니다."};
// Save list as: the dialog's caption, the file types (the first one chosen at first) and the
// name it suggests, which gets the chosen type's extension; the message of a file that could
// not be written (%1 the file, %2 why).
constexpr CoreText TEXT_SAVE_LIST_CAPTION{"Save list as", "목록을 파일로 저장"};
constexpr CoreText TEXT_SAVE_LIST_CSV{"CSV file (*.csv)", "CSV 파일 (*.csv)"};
constexpr CoreText TEXT_SAVE_LIST_JSON{"JSON file (*.json)", "JSON 파일 (*.json)"};
constexpr CoreText TEXT_SAVE_LIST_FILE_NAME = EnglishOnly("printers");
constexpr CoreText TEXT_LIST_NOT_SAVED{"The list was not saved to %1: %2",
                                       "목록을 %1 파일에 저장하지 못했습니다: %2"};
// Open web page when no browser took the address (%1).
constexpr CoreText TEXT_WEB_PAGE_NOT_OPENED{"No web browser opened %1.",
                                            "웹 브라우저가 %1 주소를 열지 못했습니다."};

// Search at an address: the window menu's item and its dialog; %1 is an address that no
// printer and no subnet broadcast can have.
constexpr CoreText TEXT_SEARCH_AT_ADDRESS_ITEM{"Search at an a&ddress...",
                                               "주소로 프린터 검색(&D)..."};
constexpr CoreText TEXT_SEARCH_AT_ADDRESS_CAPTION{"Search at an address", "주소로 프린터 검색"};
constexpr CoreText TEXT_SEARCH_AT_ADDRESS_PROMPT{
    "Printers behind a router do not hear a search's broadcast. Type a printer's address, or "
    "the broadcast address of the printers' subnet (such as 203.0.113.255) where the router "
    "forwards directed broadcasts.",
    "라우터 뒤에 있는 프린터는 검색 브로드캐스트를 받지 못합니다. 프린터의 주소를 입력하거나, "
    "라우터가 지정 브로드캐스트를 전달하면 프린터 서브넷의 브로드캐스트 주소(예: 203.0.113.255)를 "
    "입력하십시오."};
constexpr CoreText TEXT_SEARCH_AT_ADDRESS_LABEL{"&Address:", "주소(&A):"};
constexpr CoreText TEXT_SEARCH_AT_ADDRESS_NAME{"Address",
                                               "주소"};  // the field's, for screen readers
constexpr CoreText TEXT_SEARCH_AT_ADDRESS_CANCEL{"Cancel", "취소"};
constexpr CoreText TEXT_SEARCH_ADDRESS_UNUSABLE{
    "%1 is neither a printer's address nor a subnet's broadcast address: nothing was sent.",
    "%1 주소는 프린터 주소도 서브넷 브로드캐스트 주소도 아닙니다. 아무것도 보내지 않았습니다."};

// The password prompt of a save that the printer refused; %1 is the largest length in bytes.
// The data exchange's validation messages, in the window's language.
constexpr CoreText TEXT_VALIDATE_MAX_CHARS{"Please enter no more than %1 characters.",
                                           "%1 이하의 문자를 입력하십시오."};
constexpr CoreText TEXT_VALIDATE_POSITIVE_INTEGER{"Please enter a positive integer.",
                                                  "양의 정수를 입력하십시오."};
constexpr CoreText TEXT_VALIDATE_RANGE{"Please enter an integer between %1 and %2.",
                                       "%1와(과) %2 사이의 정수를 입력하십시오."};
constexpr CoreText TEXT_PASSWORD_CAPTION{"Printer password", "프린터 비밀번호"};
constexpr CoreText TEXT_PASSWORD_PROMPT{
    "The printer did not accept the password.\nType the printer's password (at most %1 bytes):",
    "프린터가 비밀번호를 받아들이지 않았습니다.\n프린터의 비밀번호를 입력하십시오 (최대 "
    "%1바이트):"};

// Not switched by language.
constexpr CoreText TEXT_ABOUT_MENU_ITEM = EnglishOnly("Netvora information(&A)...");
constexpr CoreText TEXT_ABOUT_CAPTION = EnglishOnly("Netvora information");
constexpr CoreText TEXT_ABOUT_VERSION = EnglishOnly("Netvora version : " NETVORA_VERSION);
constexpr CoreText TEXT_SOCKET_START_FAILED{"Windows 소켓 초기화에 실패하였습니다.",
                                            "Windows 소켓 초기화에 실패하였습니다."};

// Status dialog.
constexpr CoreText TEXT_SEARCHING_LINE{"Now searching printers...",
                                       "탈보테크 프린터를 검색 중입니다..."};
constexpr CoreText TEXT_SEARCHING_CAPTION{"TALVO TECH Ethernet Printer Searching...",
                                          "탈보테크 Ethernet 프린터 검색 중..."};
constexpr CoreText TEXT_SEARCH_SETTLED_LINE{"Searching Completed !!!",
                                            "프린터 검색이 완료되었습니다."};
constexpr CoreText TEXT_SEARCH_SETTLED_CAPTION{"Ethernet Printer Searching",
                                               "탈보테크 Ethernet 프린터 검색"};
constexpr CoreText TEXT_NOTHING_FOUND_LINE{
    "Cannot search the ethernet printer.\nPlease check the firewall...",
    "탈보테크 프린터를 찾을 수가 없습니다.\n방화벽이 설정되어 있는 지 확인 바랍니다..."};
constexpr CoreText TEXT_NOTHING_FOUND_CAPTION{"Ethernet Printer Searching Results...",
                                              "탈보테크 Ethernet 프린터 검색 결과..."};
constexpr CoreText TEXT_NOTHING_FOUND_OK{"OK", "확인"};
constexpr CoreText TEXT_SAVING_LINE{"Now saving....", "프린터에 설정 값을 저장 중입니다..."};
constexpr CoreText TEXT_SAVING_CAPTION{"Printer Saving...", "탈보테크 Ethernet 프린터 저장 중..."};
constexpr CoreText TEXT_SAVE_CONFIRMED_LINE{TEXT_SAVE_COMPLETED.english,
                                            "프린터에 저장이 완료되었습니다."};
constexpr CoreText TEXT_SAVE_CONFIRMED_CAPTION{"Printer Settings Saved",
                                               "탈보테크 Ethernet 프린터 정보 저장"};
constexpr CoreText TEXT_SAVE_TIMED_OUT_LINE{TEXT_SAVE_ERROR.english,
                                            "프린터에 저장 시 에러가 발생했습니다."};
constexpr CoreText TEXT_SAVE_TIMED_OUT_CAPTION{"Save Result", "탈보테크 Ethernet 프린터 저장 결과"};
constexpr CoreText TEXT_FIRMWARE_DONE_LINE = TEXT_DOWNLOAD_COMPLETED;
constexpr CoreText TEXT_FIRMWARE_DONE_CAPTION{"Firmware downloading is completed.",
                                              "탈보테크 펌웨어 다운로드 완료"};

// The messages of the main window's operations (search, save, firmware file) and of its
// text-protocol socket, the same in both languages; "%1" is replaced by the socket error
// code.
constexpr CoreText TEXT_SOCKET_ALLOCATE_FAILED =
    EnglishOnly("Fail to allocate UDP socket! Close and restart app.");
constexpr CoreText TEXT_SOCKET_CREATE_FAILED =
    EnglishOnly("Fail to create UDP socket: %1! Close and restart app.");
constexpr CoreText TEXT_SET_BROADCAST_FAILED =
    EnglishOnly("SetSockOpt failed to set SO_BROADCAST: %1");
constexpr CoreText TEXT_GET_BROADCAST_FAILED =
    EnglishOnly("GetSockOpt failed to get SO_BROADCAST: %1");
constexpr CoreText TEXT_SOCKET_SEND_FAILED = EnglishOnly("Sever Socket failed to send: %1");

constexpr CoreText TEXT_MAC_INPUT_MISSING = EnglishOnly("Please input MAC address");
constexpr CoreText TEXT_MAC_INPUT_CAPTION = EnglishOnly("ERROR");

constexpr CoreText TEXT_SAVE_NO_SOCKET = EnglishOnly("Please create socket first.");

// The firmware file: the file dialog's filters, the refusal's caption (its text is the
// download's, in tcp/texts.h) and the trace text (%1 bytes before the first zero byte, %2
// bytes in all).
constexpr CoreText TEXT_FIRMWARE_FILTER_BINARY = EnglishOnly("Binary File (*.bin)");
constexpr CoreText TEXT_FIRMWARE_FILTER_ALL = EnglishOnly("All Files (*.*)");
constexpr CoreText TEXT_FIRMWARE_FILE_REFUSED_CAPTION = EnglishOnly("Warning");
constexpr CoreText TEXT_FIRMWARE_TRACE = EnglishOnly(" Len: %1, %2");

// "%1" is the address, "%2" the hardware address of the host that holds it.
constexpr CoreText TEXT_ADDRESS_IN_USE{
    "%1 is in use by %2. Give the printer this address all the same?",
    "%1 주소는 %2 장치가 사용하고 있습니다. 그래도 프린터에 이 주소를 지정하시겠습니까?"};
constexpr CoreText TEXT_ADDRESS_IN_USE_CAPTION{"Address in use", "사용 중인 주소"};
// "%1" is an address that the printer's link could not be asked about.
constexpr CoreText TEXT_ADDRESS_UNCHECKED_QUESTION{
    "%1 could not be checked: whether another host holds it cannot be asked where the printer "
    "is. Give the printer this address all the same?",
    "%1 주소가 사용 중인지 확인할 수 없습니다: 프린터가 있는 네트워크에 물어볼 수 없습니다. 그래도 "
    "프린터에 이 주소를 지정하시겠습니까?"};
constexpr CoreText TEXT_ADDRESS_UNCHECKED_CAPTION{"Address not checked", "확인할 수 없는 주소"};
// The printer's address, which the window's download and test print read from a field.
constexpr CoreText TEXT_TYPE_IP_ADDRESS = EnglishOnly("Please Type the IP Address");
