// The engine's texts for users: how an operation ends, as the window and the CLI report it
// (OutcomeMessages words every outcome with them), English and Korean side by side; the
// texts that the window shows the same in both languages are English-only. Constant data;
// thread-safe.
#pragma once

#include "common/core_text.h"
#include "tcp/texts.h"  // the connect errors, and the test page's labels

constexpr CoreText TEXT_SAVE_COMPLETED = EnglishOnly("Save Completed !!!");
constexpr CoreText TEXT_SAVE_ERROR = EnglishOnly("Save Error !!!");
constexpr CoreText TEXT_WRONG_LOCAL_IP = EnglishOnly("Wrong Local IP address.");
constexpr CoreText TEXT_CANNOT_FIND_MAC = EnglishOnly("Cannot find MAC address.");
constexpr CoreText TEXT_NO_RESPONSE = EnglishOnly("No response from selected Ethernet Card.");
constexpr CoreText TEXT_PASSWORD_MISMATCH = EnglishOnly("Password mismatch error occured.");
constexpr CoreText TEXT_ERROR_VALUE = EnglishOnly("value=");  // followed by the error code
constexpr CoreText TEXT_UNKNOWN_ERROR = EnglishOnly("Unknown Error...");

// A write that the printer did not hold: "%1" is what it holds ("port 9101"), or the status
// it answered with.
constexpr CoreText TEXT_SAVE_KEPT{"The printer answered but kept %1.",
                                  "프린터가 응답했지만 설정 값을 바꾸지 않았습니다: %1"};
constexpr CoreText TEXT_SAVE_NOT_VERIFIED{
    "The printer acknowledged the settings but did not answer when read back: nothing is "
    "verified.",
    "프린터가 설정을 받았다고 응답했지만 다시 읽을 때 응답하지 않았습니다. 저장 여부를 확인할 수 "
    "없습니다."};
// "%1" is each answer's source and what it holds ("198.51.100.50: port 9300; 198.51.100.2:
// port 9100").
constexpr CoreText TEXT_ANSWERS_DISAGREE{
    "The printer's answers disagree (%1): another host may be answering in its name, so "
    "nothing is verified. Search again to see what the printer holds.",
    "프린터의 응답이 서로 다릅니다(%1). 다른 장치가 프린터 대신 응답하고 있을 수 있으므로 저장 "
    "여부를 확인할 수 없습니다. 다시 검색하여 프린터의 설정을 확인하십시오."};
constexpr CoreText TEXT_SAVE_REFUSED_STATUS{"The printer refused the settings (status %1).",
                                            "프린터가 설정을 거부했습니다 (상태 %1)."};
constexpr CoreText TEXT_WRONG_GATEWAY{
    "Wrong gateway address: the gateway must be 0.0.0.0 (none) or another address in the "
    "printer's subnet.",
    "게이트웨이 주소가 잘못되었습니다: 게이트웨이는 0.0.0.0(없음)이거나 프린터와 같은 서브넷의 "
    "다른 주소여야 합니다."};
// "%1" is the address, "%2" the hardware address of the host that holds it.
constexpr CoreText TEXT_ADDRESS_HELD{"%1 is in use by %2; nothing was written.",
                                     "%1 주소는 %2 장치가 사용하고 있습니다. 아무것도 쓰지 "
                                     "않았습니다."};
// A new address that the printer's link could not be asked about: "%1" is the address; the
// printer reached at an address (perhaps through a router), or "%2" the system's error.
constexpr CoreText TEXT_ADDRESS_UNCHECKED_ROUTED{
    "%1 could not be checked: the printer is reached at an address, not on a link of this PC, "
    "so no host that holds it can be asked; nothing was written.",
    "%1 주소가 사용 중인지 확인할 수 없습니다: 프린터가 이 PC의 네트워크가 아닌 주소로 연결되어 "
    "있어 그 주소를 가진 장치에 물어볼 수 없습니다. 아무것도 쓰지 않았습니다."};
constexpr CoreText TEXT_ADDRESS_UNCHECKED{
    "%1 could not be checked: the printer's link cannot be asked (%2); nothing was written.",
    "%1 주소가 사용 중인지 확인할 수 없습니다: 프린터의 네트워크에 물어볼 수 없습니다(%2). "
    "아무것도 쓰지 않았습니다."};
// "%1" is the address, "%2" the rule it breaks.
constexpr CoreText TEXT_UNUSABLE_PRINTER_ADDRESS{
    "%1 cannot be a printer's address: %2; nothing was sent.",
    "%1 주소는 프린터 주소가 될 수 없습니다(%2). 아무것도 보내지 않았습니다."};

// A search that could not list every answer: "%1" is how many were lost, "%2" the most
// printers one search lists of a family.
constexpr CoreText TEXT_SEARCH_INCOMPLETE{
    "%1 answers were lost: the system dropped them for want of room, or they came from "
    "printers beyond the %2 that one search lists of a family. The list is not complete: "
    "search again, or search for the printer's MAC address.",
    "응답 %1개를 놓쳤습니다: 수신 공간이 부족하여 시스템이 버렸거나, 한 번의 검색이 한 종류에서 "
    "나열하는 %2대를 넘는 프린터의 응답입니다. 목록이 완전하지 않습니다. 다시 검색하거나 "
    "프린터의 MAC 주소로 검색하십시오."};

// The TCP services: a refused connection, and how a firmware file's download ends.
constexpr CoreText TEXT_CONNECTION_REFUSED{
    "The printer refused the connection: nothing listens on that port.",
    "프린터가 연결을 거부했습니다: 그 포트에서 연결을 받는 서비스가 없습니다."};
constexpr CoreText TEXT_CANNOT_OPEN_FILE = EnglishOnly("Can't Open File !");
constexpr CoreText TEXT_DOWNLOAD_REFUSED = EnglishOnly("Fail Program Download!");
constexpr CoreText TEXT_DOWNLOAD_NOT_CONFIRMED{"The printer did not confirm the download.",
                                               "프린터가 다운로드를 확인하지 않았습니다."};
constexpr CoreText TEXT_DOWNLOAD_COMPLETED{
    "Firmware downloading is completed.\nPlease turn off the printer and turn it on again.",
    "펌웨어가 정상적으로 다운로드 되었습니다.\n정상적인 사용을 위해 프린터를 끈 후 다시 켜 "
    "주십시요."};
constexpr CoreText TEXT_PAGE_NOT_PRINTED{
    "The test page did not reach the printer: it reset the connection or stopped taking the "
    "page.",
    "테스트 페이지가 프린터에 전달되지 않았습니다: 프린터가 연결을 끊었거나 받지 않았습니다."};
