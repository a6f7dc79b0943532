#!/usr/bin/env bash
# The road of one configuration, driven through the real program as a user would: create "Plant",
# set its communication parameters, declare one device with one variable, compile and update; then
# check every file that the road leaves behind.
#
#   plant_e2e.sh TESSEL TESSEL_CLI STANDIN
#
# TESSEL is the program built here, or tessel.exe in an unpacked Windows package, which then runs
# under Wine from a copy of its folder; TESSEL_CLI is always this system's tessel-cli, so that the
# images the program wrote are compared with the native compile. STANDIN is the stand-in program
# (tests/support/StandIn.cpp) built for the same system as TESSEL; it plays the updater.
#
# Exit 0 passed, 1 failed, 77 skipped (a tool for the virtual display is missing).
# The only address ever pinged is 127.0.0.1: the settings file starts the update window's boxes at
# another loopback address (127.9.9.9, never the device's default), the test types 127.0.0.1 over it
# as a user would and reads each box back before it presses the update button; where the system
# allows it, the program also runs in a network namespace that has nothing but loopback. The gateway
# address of step 2 is only written into files.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xdriver.sh
source "$here/xdriver.sh"

tessel=${1:?path of the tessel executable}
tessel_cli=${2:?path of the tessel-cli executable}
standin=${3:?path of the stand-in program}
windows=0
if [[ "$tessel" == *.exe ]]; then
    windows=1
    XD_TOOLS+=(wine winepath)
    XD_RUNNER=(wine)
    export WINEDEBUG=-all
fi

absent=$(xd_missing_tools)
if [[ -n "$absent" ]]; then
    echo "SKIPPED: the end-to-end test needs $absent (scripts/deps installs them)"
    exit 77
fi

XD_WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessel-e2e.XXXXXX")
mkdir -m 700 "$XD_WORK/runtime"
prog="$XD_WORK/program"
passed=0

finish()
{
    local status=$?
    if ((passed == 0)); then
        if [[ -n "${DISPLAY:-}" ]] && command -v import >/dev/null 2>&1; then
            import -window root "$XD_WORK/failure.png" 2>/dev/null || true
        fi
        echo "FAILED; the program's output:" >&2
        cat "$XD_WORK/program.log" >&2 2>/dev/null || true
        echo "The run's files are kept in $XD_WORK" >&2
    fi
    xd_cleanup
    ((passed == 1)) && rm -rf "$XD_WORK"
    exit "$status"
}
trap finish EXIT

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# Element text of a flat XML file; enough for the files checked here, which hold one value a line.
xml_text()
{
    sed -n "s:.*<$2>\(.*\)</$2>.*:\1:p" "$1"
}

expect_eq()
{
    [[ "$2" == "$3" ]] || fail "$1: expected '$3', found '$2'"
}

# ---- The program folder: bundled languages and catalog, an updater that keeps its job file, and
# a settings file whose device address is loopback.
if ((windows)); then
    # The unpacked package as a user has it: the program with its libraries, plugins and data.
    mkdir -p "$prog"
    cp -r "$(dirname "$tessel")"/. "$prog/"
else
    xd_program_folder "$prog" "$tessel"
fi
# The updater's stand-in keeps the job file it finds and records its folder and arguments.
cp "$standin" "$prog/Ethernet_Update.exe"
chmod +x "$prog/Ethernet_Update.exe"
printf 'copy Ethernet_Update.xml recorded_job.xml\nrecord updater_record\n' >"$prog/Ethernet_Update.do"
# The firmware that "Firmware + Configuration" transfers: any bytes do for the stand-in updater.
printf 'firmware' >"$prog/MASTER/SimQ4710.sim"
cat >"$prog/Tessel.xml" <<'SETTINGS'
<Conf_Settings>
  <lastproj><projectname></projectname></lastproj>
  <lastipadd><ipaddress>127.9.9.9</ipaddress></lastipadd>
  <lastlang><language>English</language></lastlang>
  <lastinternet>
    <enable_internet>0</enable_internet>
    <enable_update>0</enable_update>
    <enable_jump_field_tables>0</enable_jump_field_tables>
    <Double_Click_Auto_Size>0</Double_Click_Auto_Size>
  </lastinternet>
</Conf_Settings>
SETTINGS

xd_start_display
xd_probe_isolation
if [[ "$XD_ISOLATE" == 1 ]]; then
    echo "The program runs in a network namespace with loopback only."
else
    echo "No network namespace here; the address boxes are checked before the update."
fi
started=$SECONDS
if ((windows)); then
    # A Wine server left from an earlier run (perhaps without a display) would keep the windows off
    # this display.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    xd_start_program "$prog/tessel.exe"
else
    xd_start_program "$prog/tessel"
fi

# ---- Step 1: create the configuration "Plant".
main=$(xd_wait_window '^Korvan - Configurator VUV4710' 90)
xd_click "$main" 165 130 # Btn_New
dlg=$(xd_wait_window '^Create New Configuration')
xd_fill "$dlg" 165 100 Plant # E_New_Proj
xd_click "$dlg" -158 -20     # Btn_OK
xd_wait_gone "$dlg"
[[ -d "$prog/PROJECTS/Plant/bin" ]] || fail "step 1 did not create PROJECTS/Plant/bin"

# ---- Step 2: the gateway's own address, mask, gateway and port. The boxes lie in the panel's body,
# which starts under the title (69) and the panel header (24).
xd_click "$main" 165 174 # Btn_Prm_Gen
dlg=$(xd_wait_window '^Set Communication')
fill_row()
{
    local y=$1 x i=0
    shift
    for x in 218 279 340 401; do
        i=$((i + 1))
        xd_fill "$dlg" "$x" "$y" "${!i}"
    done
}
fill_row 112 192 168 2 100    # E_ModbusTCPSlave_IP1..4
fill_row 140 255 255 255 0    # E_ModbusTCPSlave_SM1..4
xd_click "$dlg" 20 169        # CB_ModbusTCPSlave_En_GAT
fill_row 169 192 168 2 1      # E_ModbusTCPSlave_GAT1..4
xd_fill "$dlg" 310 196 502    # E_ModbusTCPSlave_Port
xd_click "$dlg" -179 -20      # Btn_OK
xd_wait_gone "$dlg"

# ---- Step 3: one device by its ID, one variable of A5-02-05 at position 1.
xd_click "$main" 165 218 # Btn_EnOcean_Access
access=$(xd_wait_window '^EnOcean Set Access')
xd_click "$access" 26 345 # Btn_Add_Device
dlg=$(xd_wait_window '^Add EnOcean Device')
xd_fill "$dlg" 260 82 0x01A2B3C4 # E_DevEnOcean_ID
xd_click "$dlg" -179 -20         # Btn_OK
xd_wait_gone "$dlg"
xd_click "$access" 60 100  # the device's row in LB_ID_Devices_List
xd_click "$access" 301 345 # Btn_Add_Variable
dlg=$(xd_wait_window '^Add EnOcean Variable')
xd_pick "$dlg" 287 110 0xA5 # CB_EEP_Rorg: 4BS Telegram
xd_pick "$dlg" 287 138 0x02 # CB_EEP_Func: Temperature Sensors
xd_pick "$dlg" 287 166 0x05 # CB_EEP_Type: 0 to +40 degrees
xd_pick "$dlg" 287 246 1    # CB_Var_Case: Data telegram
xd_pick "$dlg" 287 274 Temp # CB_Var_Variable: Temperature
xd_fill "$dlg" 287 301 1    # E_Var_Position
xd_click "$dlg" -179 -20    # Btn_OK
xd_wait_gone "$dlg"
xd_click "$access" -179 -20 # Btn_OK of the access window writes EnOcean.xml
xd_wait_gone "$access"

# ---- Step 4: compile, then the update window. 127.0.0.1 is typed in one go over the address it
# shows: the first box's text selected by hand, each "." moves on to the next box, whose text is
# selected so that typing replaces it. The four boxes are read back before the update button.
xd_click "$main" 165 262 # Btn_CreateBin
boot=$(xd_wait_window '^Update Device by Ethernet')
box_x=(36 85 134 183) # E_IP1..E_IP4
# Stops the run unless address box i (0 to 3) holds the text. A busy machine may answer with the
# previous selection; only a box that keeps showing another text stops the run.
expect_box()
{
    local i=$1 want=$2 attempt text
    for attempt in 1 2 3 4 5; do
        text=$(xd_box_text "$boot" "${box_x[i]}" 99)
        [[ "$text" == "$want" ]] && return 0
        sleep "0.$attempt"
    done
    fail "address box $((i + 1)) holds '$text' instead of '$want'; the update is not started"
}
expect_box 3 9 # the settings file's address is the one typed over
xd_fill "$boot" "${box_x[0]}" 99 127.0.0.1
octets=(127 0 0 1)
for i in 0 1 2 3; do
    expect_box "$i" "${octets[i]}"
done
xd_click "$boot" -108 -20 # Btn_Update
for ((i = 0; i < 200; i++)); do
    [[ -f "$prog/updater_record" ]] && break
    sleep 0.1
done
[[ -f "$prog/updater_record" ]] || {
    xd_windows >&2
    fail "the updater was not started"
}
xd_click "$boot" -269 -20 # Btn_Cancel closes the update window
xd_wait_gone "$boot"

# ---- Close through the close button; the settings file is written on the way out.
xd_click "$main" 657 33 # Btn_Close
for ((i = 0; i < 150; i++)); do
    kill -0 "$XD_APP_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$XD_APP_PID" 2>/dev/null && fail "the program did not end after its close button"
set +e
wait "$XD_APP_PID"
exit_code=$?
set -e
XD_APP_PID=
expect_eq "exit code of tessel" "$exit_code" 0
echo "The program ran for $((SECONDS - started)) s."

# ---- ParGen.xml holds what step 2 typed.
pargen="$prog/PROJECTS/Plant/ParGen.xml"
[[ -f "$pargen" ]] || fail "ParGen.xml was not written"
declare -A want=(
    [IP1]=192 [IP2]=168 [IP3]=2 [IP4]=100
    [SM1]=255 [SM2]=255 [SM3]=255 [SM4]=0
    [GAT1]=192 [GAT2]=168 [GAT3]=2 [GAT4]=1
    [EN_GAT]=1 [Port]=502
)
for key in "${!want[@]}"; do
    expect_eq "ParGen.xml Modbus_TCP_Slave_$key" "$(xml_text "$pargen" "Modbus_TCP_Slave_$key")" "${want[$key]}"
done

# ---- EnOcean.xml holds the device, its profile and the variable.
enocean="$prog/PROJECTS/Plant/EnOcean.xml"
[[ -f "$enocean" ]] || fail "EnOcean.xml was not written"
grep -q '<Device Id="0x01A2B3C4" Secure_Type="0"' "$enocean" || fail "EnOcean.xml lacks the device"
grep -q '<RorgFuncType RorgNum="165" FuncNum="2" TypeNum="5"' "$enocean" || fail "EnOcean.xml lacks A5-02-05"
grep -q '<Variable CaseInd="0" Data="Temperature" BitOffs="16" BitSize="8" Position="1" BitStart="0"' "$enocean" ||
    fail "EnOcean.xml lacks the variable"

# ---- bank1.bin: the parameter record with step 2's values and a checksum that adds up.
bank1="$prog/PROJECTS/Plant/bin/bank1.bin"
bank2="$prog/PROJECTS/Plant/bin/bank2.bin"
[[ -f "$bank1" && -f "$bank2" ]] || fail "the images were not written"
bytes() { od -An -tu1 -v -j "$2" -N "$3" "$1" | xargs; }
u16() { od -An -tu2 --endian=little -v -j "$2" -N 2 "$1" | xargs; }
u32() { od -An -tu4 --endian=little -v -j "$2" -N 4 "$1" | xargs; }
expect_eq "bank1.bin size" "$(stat -c %s "$bank1")" 2048
expect_eq "bank1.bin address" "$(bytes "$bank1" $((0x28)) 4)" "192 168 2 100"
expect_eq "bank1.bin mask" "$(bytes "$bank1" $((0x2C)) 4)" "255 255 255 0"
expect_eq "bank1.bin gateway" "$(bytes "$bank1" $((0x30)) 4)" "192 168 2 1"
expect_eq "bank1.bin port" "$(u16 "$bank1" $((0x36)))" 502
expect_eq "bank1.bin port again" "$(u16 "$bank1" $((0x38)))" 502
expect_eq "bank1.bin section address" "$(u32 "$bank1" $((0x604)))" $((0x80000))
sum=$(od -An -tu1 -v -N $((0x7FC)) "$bank1" | awk '{ for (i = 1; i <= NF; i++) s += $i } END { print s }')
expect_eq "bank1.bin checksum" "$(u32 "$bank1" $((0x7FC)))" "$sum"
expect_eq "bank1.bin checksum of this configuration" "$sum" 3087

# ---- bank2.bin: the linked tables of one device, one profile, one case and one variable, laid out
# for the load address 0x80000.
B=$((0x80000))
expected=(
    1 $((B + 8))                                               # header: devices, ID table
    $((0x01A2B3C4)) 0 $((B + 0x24)) 1 $((B + 0x50)) 0 $((B + 0x5C)) # device record
    0 0 0 0 0 0 0 0 0 0 0                                      # security record, unsecured
    $((0xA5)) 1 $((B + 0x5C))                                  # profile entry
    0 0 0 1 $((B + 0x84)) 0 0 0 0 $((B + 0x94))                # case entry
    8 16 1 0                                                   # variable: size, offset, position, bit start
)
expect_eq "bank2.bin size" "$(stat -c %s "$bank2")" 148
expect_eq "bank2.bin content" "$(od -An -tu4 --endian=little -v "$bank2" | xargs)" "${expected[*]}"

# The desktop program and the headless compile agree byte for byte.
"$tessel_cli" compile "$prog/PROJECTS/Plant" --out "$XD_WORK/cli-bin" --catalog "$prog/CAT_EnOcean/eep.xml" \
    >/dev/null || fail "tessel-cli compile failed on the configuration"
cmp -s "$bank1" "$XD_WORK/cli-bin/bank1.bin" || fail "bank1.bin differs from tessel-cli compile's"
cmp -s "$bank2" "$XD_WORK/cli-bin/bank2.bin" || fail "bank2.bin differs from tessel-cli compile's"

# ---- The variable map of the configuration: one row for the variable, with its place and the
# catalog's reading of its raw bits, and no placement warning.
"$tessel_cli" map "$prog/PROJECTS/Plant" --catalog "$prog/CAT_EnOcean/eep.xml" --strict --out "$XD_WORK/map.csv" \
    2>"$XD_WORK/map.err" || fail "tessel-cli map failed or warned: $(cat "$XD_WORK/map.err")"
expect_eq "map rows" "$(tail -n +2 "$XD_WORK/map.csv" | wc -l)" 1
expect_eq "map row" "$(tail -n +2 "$XD_WORK/map.csv" | cut -d, -f1,2,4,10,13-17,18-23 | tr -d '\r')" \
    "0x01A2B3C4,27440068,A5-02-05,Temperature,16,8,1,0,8,°C,255,0,0,+40,value = 0 + (raw - 255) * -40 / 255"

# ---- The job file that the updater found, and how it was started: in the program folder, without
# arguments. The program names files as its system writes paths.
job="$prog/recorded_job.xml"
[[ -f "$job" ]] || fail "the updater did not find a job file"
if ((windows)); then
    folder=$(winepath -w "$prog")
    files="$folder\\MASTER\\SimQ4710.sim $folder\\PROJECTS\\Plant\\bin\\bank1.bin $folder\\PROJECTS\\Plant\\bin\\bank2.bin"
else
    folder=$(cd "$prog" && pwd -P)
    files="$prog/MASTER/SimQ4710.sim $prog/PROJECTS/Plant/bin/bank1.bin $prog/PROJECTS/Plant/bin/bank2.bin"
fi
expect_eq "updater record" "$(tr -d '\r' <"$prog/updater_record")" "$folder"
expect_eq "job IP_Address_Dev" "$(xml_text "$job" IP_Address_Dev)" 127.0.0.1
# Joined by blanks without xargs, which would take the backslashes of Windows paths for escapes.
expect_eq "job files" "$(xml_text "$job" Ope_FileName | tr -d '\r' | paste -sd' ')" "$files"
expect_eq "job start addresses" "$(xml_text "$job" Ope_Start_Address | xargs)" "0x8000 0x07000 0x80000"
expect_eq "job read-back" "$(xml_text "$job" Ope_Read_Back | xargs)" "1 1 1"

# ---- The settings file remembers the configuration and the device address that answered.
expect_eq "Tessel.xml projectname" "$(xml_text "$prog/Tessel.xml" projectname)" Plant
expect_eq "Tessel.xml ipaddress" "$(xml_text "$prog/Tessel.xml" ipaddress)" 127.0.0.1

passed=1
echo "PASSED: the road of one configuration, from New to the updater, through the real program."
