// The probe dialog's template and control ids.
#pragma once

#define IDD_PROBE 100
#define IDC_RUN 1001
#define IDC_NESTED 1002
